#pragma once
// The drawing of the library, chosen by the host's build: the GL ES 2.0
// renderer into the context the host makes current on its drawing thread
// (SDL_image and SDL_ttf decode), SDL's software renderer on an offscreen
// frame when the build has no GL backend, or none (the director keeps its
// null renderer, and the game runs without pictures).
class DrawingBackend {
public:
    // For a surface of the given pixel size, on the game thread.
    static void install(int widthPixels, int heightPixels);
    // The graphics context was lost and a new one is current: the drawing's
    // own state in it (shaders, uploaded textures) is made again.
    static void recreate();
    // The surface has a new size in pixels; the drawing fills it from the next frame.
    static void resize(int widthPixels, int heightPixels);
};
