// A gamepad beside the keyboard: the left stick and the D-pad move the foot
// as the arrows do, A starts a game, Start pauses, Back mutes, and a pad
// pulled out during a game pauses it until the player plays on.

#include "GameTest.h"
#include "SfmlTestCompat.h"

#include <functional>
#include <vector>

using Axis = sf::Joystick::Axis;
using Key = sf::Keyboard::Key;

namespace {

class Gamepad : public GameTest {
protected:
    // A pad in the second of SFML's slots: any slot plays.
    static constexpr unsigned pad = 1;

    void press(unsigned button)
    {
        fake.pressPadButton(pad, button);
        frame();
        fake.releasePadButton(pad, button);
        frame();
    }
};

} // namespace

TEST_F(Gamepad, StickAndDpadMoveTheFootAsTheArrowsDoPastADeadZone)
{
    start();
    fake.connectPad(pad);
    struct Row {
        const char* name;
        std::vector<std::pair<Axis, float>> axes;
        std::vector<Key> keys;
        sf::Vector2f moved;
    };
    // On Linux SFML reports the D-pad pressed up as PovY -100.
    const Row rows[] = {
        {"at rest", {}, {}, {0, 0}},
        {"stick up", {{Axis::Y, -100}}, {}, {0, -3}},
        {"stick down", {{Axis::Y, 100}}, {}, {0, 3}},
        {"stick left", {{Axis::X, -100}}, {}, {-3, 0}},
        {"stick right", {{Axis::X, 100}}, {}, {3, 0}},
        {"stick within the dead zone", {{Axis::X, 49}, {Axis::Y, -49}}, {}, {0, 0}},
        {"stick just past it", {{Axis::X, 51}}, {}, {3, 0}},
        // Pushed as far as the dead zone, not further, a pad moves nothing.
        {"stick and D-pad at the dead zone, up and right",
         {{Axis::X, 50}, {Axis::Y, -50}, {Axis::PovX, 50}, {Axis::PovY, -50}},
         {},
         {0, 0}},
        {"stick and D-pad at the dead zone, down and left",
         {{Axis::X, -50}, {Axis::Y, 50}, {Axis::PovX, -50}, {Axis::PovY, 50}},
         {},
         {0, 0}},
        {"stick up and right: up first", {{Axis::X, 100}, {Axis::Y, -100}}, {}, {0, -3}},
        {"D-pad up", {{Axis::PovY, -100}}, {}, {0, -3}},
        {"D-pad down", {{Axis::PovY, 100}}, {}, {0, 3}},
        {"D-pad left", {{Axis::PovX, -100}}, {}, {-3, 0}},
        {"D-pad right", {{Axis::PovX, 100}}, {}, {3, 0}},
        {"D-pad down and left: down first", {{Axis::PovY, 100}, {Axis::PovX, -100}}, {}, {0, 3}},
        {"the right stick moves nothing", {{Axis::U, 100}, {Axis::V, 100}}, {}, {0, 0}},
        {"stick left with Up held: up first", {{Axis::X, -100}}, {Key::Up}, {0, -3}},
        {"stick down with Left held: down first", {{Axis::Y, 100}}, {Key::Left}, {0, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        placeFoot(inTheOpen);
        fake.releaseAll();
        fake.pads[pad].axes = {};
        for (const auto& [axis, position] : row.axes)
            fake.pads[pad].axes[sfml::index(axis)] = position;
        for (Key key : row.keys)
            fake.press(key);
        game->moveFoot();
        EXPECT_EQ(at(game->foot), inTheOpen + row.moved);
        EXPECT_EQ(at(game->wornOrthotic), at(game->foot));
    }

    // Without the focus, or pulled out, the pad moves nothing.
    fake.releaseAll();
    fake.pads[pad].axes[sfml::index(Axis::X)] = 100;
    fake.focused = false;
    placeFoot(inTheOpen);
    game->moveFoot();
    EXPECT_EQ(at(game->foot), inTheOpen);
    fake.focused = true;
    fake.pads[pad].connected = false;
    game->moveFoot();
    EXPECT_EQ(at(game->foot), inTheOpen);
}

TEST_F(Gamepad, AStartsAGameStartPausesBackMutesOnlyWithTheFocus)
{
    start();
    fake.connectPad(pad);
    frame();

    press(3); // Y: nothing
    EXPECT_TRUE(game->stopped);
    fake.focused = false;
    press(0);
    EXPECT_TRUE(game->stopped) << "A typed into another program's window";
    fake.focused = true;
    press(0);
    EXPECT_FALSE(game->stopped) << "A starts a game";
    game->score = 300;
    press(0);
    EXPECT_EQ(game->score, 300) << "A in a running game does nothing";

    press(7);
    EXPECT_TRUE(game->paused) << "Start pauses";
    press(7);
    EXPECT_FALSE(game->paused) << "and plays on";
    press(6);
    EXPECT_TRUE(game->muted) << "Back mutes";
    press(6);
    EXPECT_FALSE(game->muted);

    // SFML tells of the pad's buttons whatever has the focus.
    fake.focused = false;
    frame();
    press(6);
    press(7);
    fake.focused = true;
    frame();
    EXPECT_FALSE(game->muted);
    EXPECT_FALSE(game->paused);
}

TEST_F(Gamepad, APadPulledOutDuringAGamePausesItUntilThePlayerPlaysOn)
{
    struct Row {
        const char* name;
        std::function<void()> playOn;
    };
    const Row rows[] = {
        {"Start", [&] { press(7); }},
        {"P", [&] { tap(Key::P); }},
        {"a click", [&] { click(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        start();
        fake.connectPad(pad);
        press(0);
        ASSERT_FALSE(game->stopped);

        fake.disconnectPad(pad);
        frame();
        EXPECT_TRUE(game->paused);
        fake.connectPad(pad);
        frames(30);
        EXPECT_TRUE(game->paused) << "plugged in again, it waits for the player";
        row.playOn();
        frame();
        EXPECT_FALSE(game->paused);
        game.reset();
    }

    // Pulled out while the player has paused the game: it stays paused.
    start();
    fake.connectPad(pad);
    press(0);
    tap(Key::P);
    ASSERT_TRUE(game->paused);
    fake.disconnectPad(pad);
    frame();
    EXPECT_TRUE(game->paused);
    game.reset();

    // Pulled out with no game running: nothing to pause, nothing waits.
    start();
    fake.connectPad(pad);
    frame();
    fake.disconnectPad(pad);
    frame();
    fake.press(Key::Space);
    frame();
    EXPECT_FALSE(game->stopped);
    EXPECT_FALSE(game->paused);
}
