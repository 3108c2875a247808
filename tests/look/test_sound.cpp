// The sound rules: volume floor, flag pitch, clearing-sound grouping, chance tests, ripple
// sounds and the muted behaviour.
#include <gtest/gtest.h>

#include <cmath>

#include "input/board_actions.hpp"
#include "look/sound.hpp"
#include "minefield/board_sounds.hpp"
#include "minefield/board_fixture.hpp"

namespace vornisk {
namespace {

using test::BoardGame;

// Checks which sounds the game asks for, at what gain and pitch, by reading the calls that the
// scenario records instead of listening to audio. Board actions or direct calls to
// scr_sound_queue_clear fill a queue, frames age its entries, and entries that are old enough
// leave as grouped sounds. The frame length therefore decides the outcome, and tests that depend
// on exact ages set it with set_dt. Randomly varied pitches are checked against ranges, and random
// choices against sets of ids or counts over many seeds.
std::vector<SoundCall> calls_of(const BoardGame& game, int id)
{
    std::vector<SoundCall> out;
    for (const SoundCall& call : game.scenario->sounds()) {
        if (call.id == id) {
            out.push_back(call);
        }
    }
    return out;
}

TEST(AudioPlay, VolumeFloorAndGainFactor)
{
    struct Case {
        double volume;
        std::optional<double> gain;
        bool plays;
        double played;
    };
    // The floor applies to the volume alone, not to the product: volume 0.05 with gain 0.2 plays
    // at 0.01, while volume 0.04 with gain 1 stays silent. A missing gain counts as 1.
    const Case cases[] = {
        {0, 1.0, false, 0},     {0.04, 1.0, false, 0}, {0.05, 0.2, true, 0.01},
        {0.5, 0.8, true, 0.4},  {1, std::nullopt, true, 1}, {0.3, std::nullopt, true, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        // A new game for each case starts with an empty call list, so entry 0 can only come from
        // this case.
        BoardGame game;
        global.audioVolume = c.volume;
        const SoundHandle handle = audio_play(sndExplode, c.gain, 1.05);
        ASSERT_EQ(game.scenario->sounds().size(), c.plays ? 1u : 0u);
        if (c.plays) {
            EXPECT_NE(handle, noSound);
            EXPECT_DOUBLE_EQ(game.scenario->sounds()[0].gain, c.played);
            EXPECT_EQ(game.scenario->sounds()[0].pitch, 1.05);
        } else {
            EXPECT_EQ(handle, noSound);
        }
    }
    BoardGame game;
    audio_play(sndMineReset, 0.2);
    // An omitted pitch is recorded as absent, not as 1.
    EXPECT_FALSE(game.scenario->sounds()[0].pitch.has_value());
}

TEST(ClearSounds, LoneCellSoundsOnceMoreThanATwentiethOfASecondOld)
{
    // 69 mines on 70 cells leave a single safe cell, so the clear below cannot spread and queues
    // one sound.
    BoardGame game(7, 10, 69);
    game.set_dt(0.015);
    oGridControl& g = game.g();
    // Every neighbour is a mine: one cell opens.
    scr_execute_clear(g, 3, 5, 0);
    ASSERT_EQ(g.soundsToPlay.size(), 1u);
    // Three frames make the entry 0.045 s old, still under 0.05 s; the fourth makes it 0.06 s and
    // it sounds.
    game.frames(3);
    EXPECT_TRUE(calls_of(game, sndClearOne).empty());
    game.frames(1);
    const auto played = calls_of(game, sndClearOne);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_DOUBLE_EQ(played[0].gain, 0.5);
    EXPECT_GE(*played[0].pitch, 0.8);
    EXPECT_LE(*played[0].pitch, 1.2);
    // Raised by 0.1, then the frame's decay of 5 per second.
    EXPECT_NEAR(g.clearPitch, 0.1 - 5 * 0.015, 1e-12);
    EXPECT_TRUE(g.soundsToPlay.empty());
}

TEST(ClearSounds, CellsOfOneFrameShareOneSoundBySize)
{
    struct Case {
        int cells;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {1, {sndClearOne}},
        {2, {sndClearTwoA, sndClearTwoB, sndClearTwoC}},
        {3, {sndClearThree}},
        {4, {sndClearFour}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells);
        BoardGame game;
        for (int i = 0; i < c.cells; ++i) {
            // Queuing directly, without opening cells, fixes the group size exactly and gives the
            // entries the same age.
            scr_sound_queue_clear(game.g());
        }
        game.frames(4);
        ASSERT_EQ(game.scenario->sounds().size(), 1u);
        const int id = game.scenario->sounds()[0].id;
        EXPECT_NE(std::find(c.ids.begin(), c.ids.end(), id), c.ids.end()) << id;
    }
}

TEST(ClearSounds, AFurtherCellJoinsTheGroupOnlyWhenAtMostAnEightiethYounger)
{
    struct Case {
        int framesApart;
        std::vector<int> groups;
    };
    // Frames of 0.01 s: the second cell must be older than 0.0375 s when the first is due.
    for (const Case& c : {Case{1, {2}}, Case{3, {1, 1}}}) {
        SCOPED_TRACE(c.framesApart);
        BoardGame game;
        game.set_dt(0.01);
        oGridControl& g = game.g();
        scr_sound_queue_clear(g);
        game.frames(c.framesApart);
        scr_sound_queue_clear(g);
        game.frames(20);
        std::vector<int> groups;
        for (const SoundCall& call : game.scenario->sounds()) {
            // Only two cells are queued, so an id other than the single-cell one must stand for
            // both.
            groups.push_back(call.id == sndClearOne ? 1 : 2);
        }
        EXPECT_EQ(groups, c.groups);
    }
}

TEST(ClearSounds, TwelveCellsQueueTenThatSoundAsFourFourAndTwo)
{
    int secondPlayed = 0;
    const int seeds = 60;
    for (int seed = 1; seed <= seeds; ++seed) {
        BoardGame game(7, 10, 10, static_cast<std::uint64_t>(seed));
        for (int i = 0; i < 12; ++i) {
            scr_sound_queue_clear(game.g());
        }
        // The queue stops at ten entries, so the last two calls add nothing.
        ASSERT_EQ(game.g().soundsToPlay.size(), 10u);
        game.frames(4);
        const auto& sounds = game.scenario->sounds();
        // The first group always sounds, but the groups after it may be dropped by chance, so one
        // to three sounds are valid.
        ASSERT_GE(sounds.size(), 1u);
        ASSERT_LE(sounds.size(), 3u);
        EXPECT_EQ(sounds[0].id, sndClearFour);
        EXPECT_DOUBLE_EQ(sounds[0].gain, 0.5);
        // When the second group of four is dropped, the pair can take position 1, so the id has to
        // be checked before counting.
        if (sounds.size() >= 2 && sounds[1].id == sndClearFour) {
            ++secondPlayed;
            // The second group is quieter by log10(1.4), about 0.146, which leaves a gain of about
            // 0.354.
            EXPECT_NEAR(sounds[1].gain, 0.5 - std::log10(1.4), 1e-12);
        }
        // Groups that lose their chance leave the queue as well; they are not kept for a later
        // frame.
        EXPECT_TRUE(game.g().soundsToPlay.empty());
    }
    // The second group passes the chance test with 0.1 / log10(1.4), about 0.68.
    EXPECT_GT(secondPlayed, seeds * 45 / 100);
    EXPECT_LT(secondPlayed, seeds * 90 / 100);
}

TEST(FlagSounds, PitchClimbsThroughABurstAndRestartsWithAFreshOffset)
{
    BoardGame game;
    oGridControl& g = game.g();
    game.frames(2);
    const double offset = g.flagPitchRandomOffset;
    EXPECT_GE(offset, -0.1);
    EXPECT_LE(offset, 0.3);
    for (int i = 0; i < 5; ++i) {
        scr_flag_cell(g, i, 0);
        game.frames(30);
    }
    const auto played = calls_of(game, sndFlagSet);
    ASSERT_EQ(played.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        // k is the number of flags already set in the burst. With offset 0 the term is 0 for the
        // first flag and log10(log2(3) + 1), about 0.41, for the fifth. The lowest offset, -0.1,
        // still keeps the argument of log10 positive.
        const double term = std::log10(std::log2(k / 2.0 + 1 + offset) + 1);
        // What remains after the term is removed is the random factor around 1, which must stay
        // between 0.97 and 1.03.
        const double r = *played[static_cast<std::size_t>(k)].pitch - term;
        EXPECT_GE(r, 0.97 - 1e-12) << k;
        EXPECT_LE(r, 1.03 + 1e-12) << k;
        EXPECT_DOUBLE_EQ(played[static_cast<std::size_t>(k)].gain, 1.0);
    }
    EXPECT_GT(g.flagPitch, 4);
    // A pause this long ends the burst, which clears the count and timer and draws another offset.
    game.frames(120);
    EXPECT_EQ(g.flagPitch, 0);
    EXPECT_EQ(g.flagPitchTimer, 0);
    EXPECT_NE(g.flagPitchRandomOffset, offset);
}

TEST(RippleSounds, RetryAfterALossSoundsEachMineAndFlagOnceQuietly)
{
    BoardGame game(12, 12, 20);
    global.clearAnimation = 0;
    oGridControl& g = game.g();
    scr_execute_clear(g, 6, 6, 0);
    int flagged = 0;
    for (int x = 0; x < 12; ++x) {
        for (int y = 0; y < 12; ++y) {
            if (game.mine(x, y) && flagged < 5) {
                scr_flag_cell(g, x, y);
                ++flagged;
            } else if (!game.uncovered(x, y) && !game.mine(x, y) && flagged == 5 && g.flagGrid.get(x, y) == 0) {
                scr_flag_cell(g, x, y);
                ++flagged;
            }
        }
    }
    ASSERT_EQ(game.flags(), 6);
    // Lose on an unflagged mine; let the mine wave finish.
    for (int x = 0; x < 12 && g.lost == 0; ++x) {
        for (int y = 0; y < 12 && g.lost == 0; ++y) {
            if (game.mine(x, y) && g.flagGrid.get(x, y) == 0) {
                scr_execute_clear(g, x, y, 0);
            }
        }
    }
    game.frames_until([&] { return g.mineEaseList.empty(); });
    // Drops the sounds of the clear, the flags and the loss, so that only the retry's own calls
    // are counted.
    game.scenario->clear_sounds();
    scr_game_retry(g);
    game.frames_until([&] { return g.resetEaseList.empty(); });
    const auto mines = calls_of(game, sndMineReset);
    const auto flags = calls_of(game, sndFlagClear);
    // All 20 mines sound, the five flagged ones included, and the flags sound separately.
    EXPECT_EQ(mines.size(), 20u);
    EXPECT_EQ(flags.size(), 6u);
    for (const auto* list : {&mines, &flags}) {
        for (const SoundCall& call : *list) {
            EXPECT_DOUBLE_EQ(call.gain, 0.2);
            EXPECT_FALSE(call.pitch.has_value());
        }
    }
}

TEST(MutedSounds, AccumulatorsRiseAsIfTheSoundsHadPlayed)
{
    BoardGame game(7, 10, 69);
    game.set_dt(0.015);
    // 0.04 is below the volume floor, yet the pitch values must match those of the audible tests,
    // so that raising the volume later continues from the same state.
    global.audioVolume = 0.04;
    oGridControl& g = game.g();
    scr_flag_cell(g, 0, 0);
    scr_flag_cell(g, 1, 0);
    EXPECT_EQ(g.flagPitch, 2);
    scr_execute_clear(g, 3, 5, 0);
    game.frames(4);
    EXPECT_NEAR(g.clearPitch, 0.1 - 5 * 0.015, 1e-12);
    EXPECT_TRUE(game.scenario->sounds().empty());
}

} // namespace
} // namespace vornisk
