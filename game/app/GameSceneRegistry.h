#pragma once
// Registers the game scenes that exist with the root scene's factory. Each
// scene family adds its line here when it arrives (field 0, creation 1,
// shop 2, info 3, evolution 7); until then the root shows an empty scene.
class GameSceneRegistry {
public:
    static void registerAll();
};
