// The board's sound rules: pitches that climb with a burst and decay, grouped clearing sounds.
#include "minefield/board_sounds.hpp"

#include <algorithm>
#include <cmath>

#include "core/globals.hpp"
#include "core/random.hpp"
#include "minefield/grid_control.hpp"

namespace vornisk {

void scr_sound_flag_toggled(oGridControl& g, bool placed)
{
    const double r = random_range(0.97, 1.03);
    const double pitch = r + std::log10(std::log2(g.flagPitch / 2 + 1 + g.flagPitchRandomOffset) + 1);
    audio_play(placed ? sndFlagSet : sndFlagClear, 1.0, pitch);
    g.flagPitch += 1;
    g.flagPitchTimer = 1;
}

void scr_sound_explode()
{
    audio_play(sndExplode, 0.8, random_range(0.9, 1.1));
}

void scr_sound_mine_pop(oGridControl& g)
{
    const double level = std::log10(g.minePitch + 1);
    if (random_range(0, level) < 0.1) {
        audio_play(sndMinePop, std::clamp(0.3 - level, 0.06, 0.5), random_range(0.9, 1.1) + level);
        g.minePitch += 0.05;
    }
    g.minePitch += 0.05;
}

void scr_sound_ripple_mine(const oGridControl& g)
{
    if (!g.hideOnReset) {
        audio_play(sndMineReset, 0.2);
    }
}

void scr_sound_ripple_flag(const oGridControl& g)
{
    if (!g.hideOnReset) {
        audio_play(sndFlagClear, 0.2);
    }
}

void scr_sound_queue_clear(oGridControl& g)
{
    if (g.soundsToPlay.size() < 10) {
        g.soundsToPlay.push(g.gameTime);
    }
}

namespace {
void play_clear_group(oGridControl& g, int size)
{
    int id = sndClearOne;
    switch (size) {
    case 1: id = sndClearOne; break;
    case 2: id = random_irange(sndClearTwoA, sndClearTwoC); break;
    case 3: id = sndClearThree; break;
    default: id = sndClearFour; break;
    }
    const double level = std::log10(g.clearPitch + 1);
    if (random_range(0, level) < 0.1) {
        audio_play(id, std::clamp(0.5 - level, 0.1, 0.5), random_range(0.8, 1.2) + level);
        g.clearPitch += 0.1 * size;
    }
}

// Cells uncovered within a few hundredths of a second of each other share one sound: each
// further cell of a group may be younger than the one before.
void group_clear_sounds(oGridControl& g)
{
    int group = 0;
    const auto due = [&g, &group](double entry) { return g.gameTime - entry > 0.05 - 0.0125 * group; };
    g.soundsToPlay.walk([&](double entry) {
        if (group > 0 && !due(entry)) {
            play_clear_group(g, group);
            group = 0;
        }
        if (!due(entry)) {
            return true;
        }
        if (++group == 4) {
            play_clear_group(g, group);
            group = 0;
        }
        return false;
    });
    if (group > 0) {
        play_clear_group(g, group);
    }
}
} // namespace

void scr_sound_update(oGridControl& g)
{
    const double dt = global.deltaTimeGameS;
    g.minePitch = std::max(g.minePitch - 10 * dt, 0.0);

    group_clear_sounds(g);
    g.clearPitch = std::max(g.clearPitch - 5 * dt, 0.0);

    g.flagPitchTimer = std::max(g.flagPitchTimer - dt, 0.0);
    if (g.flagPitchTimer == 0) {
        g.flagPitch -= dt * (1 + g.flagPitch);
        g.flagPitch -= dt;
        if (g.flagPitch <= 0) {
            // Drawn every frame of the rest, so each burst of flags starts with a fresh offset.
            g.flagPitch = 0;
            g.flagPitchRandomOffset = random_range(-0.1, 0.3);
        }
    }
}

} // namespace vornisk
