/*
 * Gives a test a game in a temporary copy of the resources, and the helpers to drive it.
 * PlayFolder changes the working folder of the whole process and puts it back at the end. The game
 * exists only once start or startPlaying has run, so frame and the helpers built on it must come
 * after. Their time is the seam's clock, which the passes of the loop move on.
 */
#include "GameTest.h"
#include "SfmlTestCompat.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

PlayFolder::PlayFolder() : previous(fs::current_path())
{
    // mkdtemp writes the folder's real name over the X's, so it needs a string it may change.
    std::string pattern = (fs::temp_directory_path() / "kwel-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    root = pattern;
    fs::copy(fs::path(KWEL_SOURCE_DIR) / "resources", root / "resources", fs::copy_options::recursive);
    fs::current_path(root);
}

PlayFolder::~PlayFolder()
{
    fs::current_path(previous);
    std::error_code ignored;
    // A test may have taken away the owner's rights to the folder, which would keep its contents
    // from being removed.
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root, ignored);
}

void PlayFolder::write(const std::string& relative, const std::string& content) const
{
    std::ofstream(path(relative), std::ios::binary) << content;
}

std::string PlayFolder::read(const std::string& relative) const
{
    std::ifstream in(path(relative), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void placeFootOnTheTarget(KWELFoot& game)
{
    const sf::Vector2f target = game.targetOrthotic->getPosition();
    putFoot(game, target.x, target.y);
}

void startPlaying(KWELFoot& game, FakeSeam& seam)
{
    // The press both marks the key as held and queues its event; letting go afterwards keeps SPACE
    // from reading as held in later passes.
    seam.press(sf::Keyboard::Key::Space);
    game.processEvents();
    seam.releaseAll();
    seam.cues.clear();
}

void GameTest::start(WindowSize size)
{
    game = std::make_shared<KWELFoot>();
    if (size == SmallWindow)
        game->window->setSize({50, 80});
}

void GameTest::startPlaying()
{
    start();
    ::startPlaying(*game, fake);
}

void GameTest::frame()
{
    runLoopPass(*game);
}

void GameTest::frames(int count)
{
    for (int i = 0; i < count; ++i)
        frame();
}

int GameTest::passesFor(sf::Time span)
{
    // A loop that neither waits nor shows a frame keeps the clock where it
    // is: the test fails instead of going on without end.
    constexpr int mostPasses = 100000;
    const sf::Time until = fake.time + span;
    const int shownBefore = fake.framesShown;
    // The last pass may overshoot: at 16667 microseconds a frame and no other waits, a span of 50
    // ms takes three frames and ends at 50.001 ms.
    for (int pass = 0; fake.time < until; ++pass) {
        if (pass == mostPasses) {
            ADD_FAILURE() << "the seam's clock stood still for " << mostPasses << " passes of the loop";
            break;
        }
        frame();
    }
    return fake.framesShown - shownBefore;
}

void GameTest::tap(sf::Keyboard::Key key)
{
    fake.press(key);
    // The key must stay down for this whole pass, or the game could not see it held.
    frame();
    fake.release(key);
    frame();
}

void GameTest::click()
{
    GameEvent event;
    event.type = GameEvent::Type::MouseButtonPressed;
    fake.events.push_back(event);
}

void GameTest::keepEachFrameIn(sf::Image& shown)
{
    // Holds a reference to `shown`, which must outlive the frames still to come.
    fake.onFrame = [this, &shown](const sf::RenderWindow& window) {
        if (captured.getSize() != window.getSize()) {
            ASSERT_TRUE(sfml::makeTexture(captured, window.getSize().x, window.getSize().y));
        }
        captured.update(window);
        shown = captured.copyToImage();
    };
}
