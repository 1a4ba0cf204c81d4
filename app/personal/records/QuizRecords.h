#pragma once

// The quiz game's questions as the disk holds them, shared by the disk builder that writes them
// and the game's screens that read them.
//
// "Jogo.DAT" holds the questions, a list of six elements each:
//
//   keyElement        the question's key
//   questionElement   the question's text
//   elements 2 to 4   its optionCount options' texts (firstOptionElement onwards)
//   rightElement      the right option's number, 1 to optionCount
//
// The index "JGIDList" maps quizIndexKey(key) to the question's item in the archive. A scene's
// question button has an id, a multiple of buttonIdStep counted over the whole game (the scenes
// hold it as "QuestionID"), and asks one of levelCount questions by the level the player
// chooses: the one of key quizQuestionKey(id, level). The end scene's shortcut questions have the
// keys 1 to 3.

#include <cstdint>
#include <string>

namespace quizrecord {
constexpr int32_t keyElement = 0;
constexpr int32_t questionElement = 1;
constexpr int32_t firstOptionElement = 2;
constexpr int32_t rightElement = 5;
constexpr int32_t elementCount = 6;

constexpr int32_t optionCount = 3;
constexpr int32_t levelCount = 3;
// The step between two question buttons' ids, leaving room for the levels' keys.
constexpr int32_t buttonIdStep = 10;
} // namespace quizrecord

// The key of the question a button of that id asks at the level (1 to levelCount).
constexpr int32_t quizQuestionKey(int32_t buttonId, int32_t level)
{
    return buttonId + level;
}

// A question key as the index keys it: decimal text.
inline std::string quizIndexKey(int32_t key)
{
    return std::to_string(key);
}
