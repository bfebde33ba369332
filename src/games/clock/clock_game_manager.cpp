/*
 * Runs the rounds of the clock game. StartGame resets the count and calls NextLevel, which draws a
 * time, turns the hands to it and zeroes the wheels. The Control methods change one digit each,
 * and SubmitBtn compares the four digits with the drawn time. An answer that does not win starts a
 * DelayRusults routine, which leads back to NextLevel. StartGame and SkipGame stop such routines
 * first, so that no old pause changes the board afterwards.
 */
#include "games/clock/clock_game_manager.h"

#include <cstdio>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "games/common/flowchart_blocks.h"

namespace tales {
namespace {

// One step up within [0, highest]: past the highest comes 0, also when the digit was already
// above it (27 steps up to 20).
int SteppedUp(int digit, int highest) {
  return digit + 1 > highest ? 0 : digit + 1;
}

// One step down: below 0 comes the highest; a digit above the highest just goes down by one (27
// steps down to 26).
int SteppedDown(int digit, int highest) {
  return digit - 1 < 0 ? highest : digit - 1;
}

// The highest second hour digit: 23 is the last hour of a day.
int HighestSecondHour(int firstHour) {
  // A first digit of 2 allows 20 to 23; 0 and 1 allow all ten digits, as in 09 or 19.
  return firstHour == 2 ? 3 : 9;
}

}  // namespace

// Each Range belongs to the field named just before it: 1 to 100 right answers, and 0 to 60
// seconds of pause after a wrong one.
void ClockGameManager::Describe(TypeBuilder<ClockGameManager>& type) {
  type.Help("The clock game: set the time the clock shows on four digit wheels and submit it.")
      .Field("CorrectToWin", &ClockGameManager::CorrectToWin)
      .Range(1, 100)
      .Field("hardDifficulty", &ClockGameManager::hardDifficulty)
      .Field("hour_1", &ClockGameManager::hour_1)
      .Field("hour_2", &ClockGameManager::hour_2)
      .Field("minute_1", &ClockGameManager::minute_1)
      .Field("minute_2", &ClockGameManager::minute_2)
      .Field("dayClock", &ClockGameManager::dayClock)
      .Field("nightClock", &ClockGameManager::nightClock)
      .Field("Clock", &ClockGameManager::Clock)
      .Field("ClockGameCanvas", &ClockGameManager::ClockGameCanvas)
      .Field("SuccessWindow", &ClockGameManager::SuccessWindow)
      .Field("ErrorWindow", &ClockGameManager::ErrorWindow)
      .Field("WinWindow", &ClockGameManager::WinWindow)
      .Field("SkipWindow", &ClockGameManager::SkipWindow)
      .Field("CorrectTime", &ClockGameManager::CorrectTime)
      .Field("delayAfterWrong", &ClockGameManager::delayAfterWrong)
      .Range(0, 60)
      .Field("flowchart", &ClockGameManager::flowchart)
      .Method("StartGame", &ClockGameManager::StartGame)
      .Method("SubmitBtn", &ClockGameManager::SubmitBtn)
      .Method("ControlH1Up", &ClockGameManager::ControlH1Up)
      .Method("ControlH1Down", &ClockGameManager::ControlH1Down)
      .Method("ControlH2Up", &ClockGameManager::ControlH2Up)
      .Method("ControlH2Down", &ClockGameManager::ControlH2Down)
      .Method("ControlM1Up", &ClockGameManager::ControlM1Up)
      .Method("ControlM1Down", &ClockGameManager::ControlM1Down)
      .Method("ControlM2Up", &ClockGameManager::ControlM2Up)
      .Method("ControlM2Down", &ClockGameManager::ControlM2Down)
      .Method("ContinueTale", &ClockGameManager::ContinueTale)
      .Method("ShowSkipWindow", &ClockGameManager::ShowSkipWindow)
      .Method("CloseSkipWindow", &ClockGameManager::CloseSkipWindow)
      .Method("SkipGame", &ClockGameManager::SkipGame);
}

void ClockGameManager::StartGame() {
  // A fresh start replaces the result pauses still under way.
  StopResultPauses();
  SetActive(ClockGameCanvas, true);
  currentWin = 0;
  SetActive(WinWindow, false);
  RunBlock(flowchart, "OwlEyeBlink");
  NextLevel();
}

// The time must be drawn before SetClockTime reads it. Both result windows are closed, whichever
// the last answer opened, and the clock that SubmitBtn hid comes back last, with its hands and
// wheels already set.
void ClockGameManager::NextLevel() {
  GenerateRandonTime();
  SetClockTime(whatHour, whatMinute);
  ClearTime();
  SetActive(SuccessWindow, false);
  SetActive(ErrorWindow, false);
  SetActive(Clock, true);
}

void ClockGameManager::GenerateRandonTime() {
  // The upper bound of Next is exclusive, so the hour is 1 to 10. The minute is a multiple of five
  // from 0 to 50 when hard, otherwise 0, 15 or 30.
  whatHour = RandomGenerator().Next(1, 11);
  whatMinute =
      hardDifficulty ? 5 * RandomGenerator().Next(0, 11) : 15 * RandomGenerator().Next(0, 3);
}

// The hour hand turns 30 degrees an hour and creeps on with the minutes: 3:30 gives -30 * 3.5 =
// -105. The sign is negative because clock hands turn clockwise.
float ClockGameManager::HourHandAngle(int hour, int minute) {
  return -30.0f * (static_cast<float>(hour) + static_cast<float>(minute) / 60.0f);
}

// Six degrees a minute, clockwise: 15 gives -90.
float ClockGameManager::MinuteHandAngle(int minute) {
  return -6.0f * static_cast<float>(minute);
}

// Hours 0 to 6 and 18 to 23 use the night face, 7 to 17 the day face. Both are switched off first,
// so that the face of the last round does not stay behind the new one.
void ClockGameManager::SetClockTime(int hour, int minute) {
  SetActive(nightClock, false);
  SetActive(dayClock, false);
  const bool night = (hour >= 0 && hour <= 6) || (hour >= 18 && hour <= 23);
  currentClock = night ? nightClock : dayClock;
  SetActive(currentClock, true);
  GameObject* face = currentClock.get();
  // A missing face or hand leaves its reference empty and is simply not turned; the round goes on
  // without it.
  GameObject* hour_arrow = face ? face->Child("hour_arrow") : nullptr;
  GameObject* minute_arrow = face ? face->Child("minute_arrow") : nullptr;
  hourArrow = hour_arrow ? hour_arrow->ref() : ObjectRef{};
  minuteArrow = minute_arrow ? minute_arrow->ref() : ObjectRef{};
  // Absolute angles: the hand's own rotation less whatever its parents turn.
  if (hour_arrow) {
    // With parents turned by 20 degrees, 3:00 needs a local angle of -90 - 20 = -110 to point at
    // -90 in the world.
    const float parents = hour_arrow->WorldRotation() - hour_arrow->transform.localRotation;
    hour_arrow->transform.localRotation = HourHandAngle(hour, minute) - parents;
  }
  if (minute_arrow) {
    const float parents = minute_arrow->WorldRotation() - minute_arrow->transform.localRotation;
    minute_arrow->transform.localRotation = MinuteHandAngle(minute) - parents;
  }
}

// Stored digits and visible wheels are reset together, since SubmitBtn reads the numbers and the
// player sees only the wheels.
void ClockGameManager::ClearTime() {
  current_hour_1 = current_hour_2 = current_minute_1 = current_minute_2 = 0;
  SetDigit(hour_1, 0);
  SetDigit(hour_2, 0);
  SetDigit(minute_1, 0);
  SetDigit(minute_2, 0);
}

// A wheel holds one child per digit, named "0", "1" and so on. All are hidden before the wanted
// one is shown; a digit without a child leaves the wheel blank.
void ClockGameManager::SetDigit(const ObjectRef& digitBlock, int digit) {
  GameObject* wheel = digitBlock.get();
  if (wheel == nullptr) return;
  for (GameObject* child : wheel->children())
    child->SetActive(false);
  if (GameObject* shown = wheel->Child(std::to_string(digit))) shown->SetActive(true);
}

// Leaves the second hour digit alone, so 17 can become 27. No drawn time matches that, and the
// next step of the second wheel uses the limit for a first digit of 2.
void ClockGameManager::ControlH1Up() {
  current_hour_1 = SteppedUp(current_hour_1, 2);
  SetDigit(hour_1, current_hour_1);
}

void ClockGameManager::ControlH1Down() {
  current_hour_1 = SteppedDown(current_hour_1, 2);
  SetDigit(hour_1, current_hour_1);
}

// The limit follows the first digit at the moment of the press: 23 steps to 20, but 19 steps to
// 10.
void ClockGameManager::ControlH2Up() {
  current_hour_2 = SteppedUp(current_hour_2, HighestSecondHour(current_hour_1));
  SetDigit(hour_2, current_hour_2);
}

// Wraps by the same limit: 20 steps down to 23, 10 to 19.
void ClockGameManager::ControlH2Down() {
  current_hour_2 = SteppedDown(current_hour_2, HighestSecondHour(current_hour_1));
  SetDigit(hour_2, current_hour_2);
}

// The tens of the minutes wrap from 5 to 0 without carrying into the hours.
void ClockGameManager::ControlM1Up() {
  current_minute_1 = SteppedUp(current_minute_1, 5);
  SetDigit(minute_1, current_minute_1);
}

void ClockGameManager::ControlM1Down() {
  current_minute_1 = SteppedDown(current_minute_1, 5);
  SetDigit(minute_1, current_minute_1);
}

// Wraps within its own digit: 19 minutes become 10, not 20.
void ClockGameManager::ControlM2Up() {
  current_minute_2 = SteppedUp(current_minute_2, 9);
  SetDigit(minute_2, current_minute_2);
}

void ClockGameManager::ControlM2Down() {
  current_minute_2 = SteppedDown(current_minute_2, 9);
  SetDigit(minute_2, current_minute_2);
}

// Pads both numbers to two digits, so 7 and 5 give "07:05".
std::string ClockGameManager::TimeText(int hour, int minute) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
  return text;
}

void ClockGameManager::SubmitBtn() {
  SetActive(Clock, false);
  // The wheels 0, 7, 3, 0 read as 7 and 30. The match is on the 24-hour value, so 19:30 is wrong
  // for a drawn 7:30 although the hands would look the same.
  const bool right = whatHour == 10 * current_hour_1 + current_hour_2 &&
                     whatMinute == 10 * current_minute_1 + current_minute_2;
  if (right) {
    SetActive(SuccessWindow, true);
    ++currentWin;
    // The winning answer returns without starting a pause, so no new round follows it. With the
    // default of 5, that is the fifth right answer.
    if (currentWin >= CorrectToWin) {
      RunBlock(flowchart, "WinWindow");
      SetActive(WinWindow, true);
      return;
    }
    RunBlock(flowchart, "SuccessWindow");
    // Every answer has its own pause: a second submit during one leaves the first running.
    StartRoutine(DelayRusults(kDelayAfterRight));
  } else {
    // A wrong answer leaves currentWin as it was, so it costs time but no progress.
    SetActive(ErrorWindow, true);
    SetText(CorrectTime, TimeText(whatHour, whatMinute));
    RunBlock(flowchart, "ErrorWindow");
    StartRoutine(DelayRusults(delayAfterWrong));
  }
}

// Runs as a routine: it is suspended for the given seconds and then opens the next round, unless
// StopResultPauses ends it first.
Routine ClockGameManager::DelayRusults(float seconds) {
  co_await WaitSeconds(seconds);
  NextLevel();
}

// A routine added to this class for another purpose would be stopped here as well.
void ClockGameManager::StopResultPauses() {
  // The result pauses are the manager's only routines.
  StopAllRoutines();
}

// Ends the blinking that StartGame began and lets the story go on with "ClockWin". The win window
// keeps its state until the next StartGame hides it.
void ClockGameManager::ContinueTale() {
  StopBlock(flowchart, "OwlEyeBlink");
  RunBlock(flowchart, "ClockWin");
  SetActive(ClockGameCanvas, false);
}

void ClockGameManager::ShowSkipWindow() {
  SetActive(SkipWindow, true);
}

void ClockGameManager::CloseSkipWindow() {
  SetActive(SkipWindow, false);
}

// Leaves through the same block as ContinueTale, so the story goes on alike whether the game was
// won or skipped.
void ClockGameManager::SkipGame() {
  // A result pause of the game left behind must not bring the clock back later.
  StopResultPauses();
  StopBlock(flowchart, "OwlEyeBlink");
  RunBlock(flowchart, "ClockWin");
  SetActive(SkipWindow, false);
  SetActive(ClockGameCanvas, false);
}

// Gives for example "time 07:30, wheels 00:00, right 2 of 5".
std::string ClockGameManager::DumpState() const {
  return "time " + TimeText(whatHour, whatMinute) + ", wheels " +
         TimeText(10 * current_hour_1 + current_hour_2, 10 * current_minute_1 + current_minute_2) +
         ", right " + std::to_string(currentWin) + " of " + std::to_string(CorrectToWin);
}

void ClockGameManager::Validate(std::vector<std::string>& problems) const {
  const std::pair<const char*, const ObjectRef*> wheels[] = {
      {"hour_1", &hour_1}, {"hour_2", &hour_2}, {"minute_1", &minute_1}, {"minute_2", &minute_2}};
  // The highest digit each wheel can show, in the order of the list above. The second hour wheel
  // needs all ten, because first digits 0 and 1 allow them.
  const int highest[] = {2, 9, 5, 9};
  for (int i = 0; i < 4; ++i) {
    GameObject* wheel = wheels[i].second->get();
    if (wheel == nullptr) {
      problems.push_back(std::string("no ") + wheels[i].first);
      // A missing wheel is reported once, without a further line for every digit it would lack.
      continue;
    }
    for (int digit = 0; digit <= highest[i]; ++digit)
      if (wheel->Child(std::to_string(digit)) == nullptr)
        problems.push_back(std::string(wheels[i].first) + " has no child \"" +
                           std::to_string(digit) + "\"");
  }
  const std::pair<const char*, const ObjectRef*> faces[] = {{"dayClock", &dayClock},
                                                            {"nightClock", &nightClock}};
  for (const auto& [name, face] : faces) {
    GameObject* object = face->get();
    if (object == nullptr) {
      problems.push_back(std::string("no ") + name);
      continue;
    }
    // SetClockTime finds the hands by these exact names, and only among the direct children of the
    // face.
    for (const char* hand : {"hour_arrow", "minute_arrow"})
      if (object->Child(hand) == nullptr)
        problems.push_back(std::string(name) + " has no child \"" + hand + "\"");
  }
  const std::pair<const char*, const ObjectRef*> windows[] = {{"Clock", &Clock},
                                                              {"ClockGameCanvas", &ClockGameCanvas},
                                                              {"SuccessWindow", &SuccessWindow},
                                                              {"ErrorWindow", &ErrorWindow},
                                                              {"WinWindow", &WinWindow},
                                                              {"SkipWindow", &SkipWindow}};
  for (const auto& [name, window] : windows)
    if (!*window) problems.push_back(std::string("no ") + name);
  if (!CorrectTime) problems.push_back("no CorrectTime");
  if (!flowchart) problems.push_back("no flowchart");
}

}  // namespace tales
