/*
 * Checks which renderer is tried first, as a table of cases run through one parameterised test.
 * Each case pairs the user's choice with facts about the run and the expected answer, so a new
 * rule needs only a new row.
 */
#include "hosts/desktop/RendererPolicy.h"

#include <gtest/gtest.h>

namespace {

struct PolicyCase {
    // Also becomes part of the test's name, so it may hold only letters, digits and underscores
    // and must differ between rows.
    const char* name;
    RendererChoice choice;
    RendererFacts facts;
    // False means that the software renderer comes first.
    bool triesGl;
};

class RendererPolicyTest : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(RendererPolicyTest, PicksTheRendererToTryFirst) {
    const PolicyCase& c = GetParam();
    EXPECT_EQ(triesGlFirst(c.choice, c.facts), c.triesGl) << c.name;
}

// facts: {headless, glBuilt, machineHasGpu}
INSTANTIATE_TEST_SUITE_P(
    Cases, RendererPolicyTest,
    ::testing::Values(PolicyCase{"window", RendererChoice::Auto, {false, true, false}, true},
                      PolicyCase{"window_without_gl_in_the_build", RendererChoice::Auto, {false, false, true}, false},
                      PolicyCase{"headless_with_a_gpu", RendererChoice::Auto, {true, true, true}, true},
                      PolicyCase{"headless_without_a_gpu", RendererChoice::Auto, {true, true, false}, false},
                      PolicyCase{"asked_for_gl_headless_without_a_gpu", RendererChoice::Gl, {true, true, false}, true},
                      PolicyCase{"asked_for_software_in_a_window", RendererChoice::Software, {false, true, true}, false}),
    [](const ::testing::TestParamInfo<PolicyCase>& info) { return std::string(info.param.name); });

}  // namespace
