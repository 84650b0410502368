// Library sounds for the sound players: finds the file of a sound class among the asset
// manager's loaded libraries (the last one that defines it, as for display classes) and
// decodes it on the program's sound output. The asset manager itself makes display
// objects only, so sounds are looked up here. Decoded sounds are kept for the run.
#pragma once

#include "platform/media/Media.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

class SoundAssets {
public:
    // The program's sound output; main sets it once (tests set a silent one). Setting
    // another output forgets the sounds decoded for the previous one.
    static void setMedia(std::shared_ptr<platform::Media> media);
    static const std::shared_ptr<platform::Media>& media();

    // The sound of a library class. Throws IllegalOperationError with the asset manager's
    // message "[AssetManager.getAssetByClassName] A classe '<name>' não foi encontrada em
    // nenhuma biblioteca." when no loaded library has a sound of that name, and when no
    // sound output is set. A file that is missing or cannot be decoded plays a short
    // silence instead (logged once), so that a broken sound never stops its caller.
    static platform::SoundPtr getSound(const std::string& className);

    // The file of a sound class in the core's loaded libraries, or "" when none has it.
    static std::string findSoundPath(const std::string& className);

private:
    static std::map<std::string, platform::SoundPtr>& cache();
};

} // namespace engine
