# Shared environment of the build scripts (sourced).
if [[ -z "${JAVA_HOME:-}" ]] && command -v javac >/dev/null 2>&1; then
  JAVA_HOME="$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")"
  export JAVA_HOME
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
JOBS="${JOBS:-$(nproc)}"
