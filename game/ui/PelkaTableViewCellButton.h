#pragma once
// The purchase button of a score list cell. Cells are reused for other
// rows, so the cell writes the row's object id into the button on every
// redraw and reads it back from the button the tap reports:
// "onCellButton" with the button itself as the object.
#include <cstdint>
#include <string>

#include "engine/base/Value.h"
#include "ui/AlphaLayer.h"
#include "ui/PelkaCallBack.h"

class PelkaTableViewCellButton : public AlphaLayer {
public:
    // `param` is not read and may be nothing.
    static engine::RefPtr<PelkaTableViewCellButton> createWithParamParent(const engine::Value& param,
                                                                          PelkaCallBack* listener);
    bool initWithParamParent(const engine::Value& param, PelkaCallBack* listener);

    // Sizes the button to `size` design units and adds the picture as its image button.
    void createButton(const std::string& path, engine::Size size);
    void onCellButton();

    void setObjId(std::int32_t objId) { objId_ = objId; }
    std::int32_t getObjId() const { return objId_; }

protected:
    PelkaTableViewCellButton() = default;

private:
    PelkaCallBack* listener_ = nullptr;
    std::int32_t objId_ = 0;
};
