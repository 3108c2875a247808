// Sound and vibration: the volume rule of every sound played, and the phone's vibration.
#include "look/sound.hpp"

#include "core/globals.hpp"

namespace vornisk {

SoundHandle audio_play(int id, std::optional<double> gain, std::optional<double> pitch)
{
    if (global.audioVolume < 0.05) {
        return noSound;
    }
    const double volume = gain ? *gain * global.audioVolume : global.audioVolume;
    return platform().audio->play(id, volume, pitch);
}

void vibration_request()
{
    platform().vibration->vibrate(100, 2);
}

} // namespace vornisk
