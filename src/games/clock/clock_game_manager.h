#pragma once
// The clock game: an analogue face shows a random time, the child sets it on four digit wheels
// (hours 00 to 23, minutes 00 to 59) and submits. A right answer shows the success window, a wrong
// one the error window with the right time; after a pause a new time comes up, until enough right
// answers open the win window. The scene's flowchart hears of each window by block name.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"
#include "flowchart/flowchart.h"
#include "ui/widgets.h"

namespace tales {

class ClockGameManager : public Component {
 public:
  int CorrectToWin = 5;
  bool hardDifficulty = false;
  ObjectRef hour_1;
  ObjectRef hour_2;
  ObjectRef minute_1;
  ObjectRef minute_2;
  ObjectRef dayClock;
  ObjectRef nightClock;
  ObjectRef Clock;
  ObjectRef ClockGameCanvas;
  ObjectRef SuccessWindow;
  ObjectRef ErrorWindow;
  ObjectRef WinWindow;
  ObjectRef SkipWindow;
  ComponentRef<Text> CorrectTime;
  float delayAfterWrong = 3.0f;
  ComponentRef<Flowchart> flowchart;

  // The pause after a right answer that is not the last.
  static constexpr float kDelayAfterRight = 3.0f;

  void StartGame();
  void SubmitBtn();
  void ControlH1Up();
  void ControlH1Down();
  void ControlH2Up();
  void ControlH2Down();
  void ControlM1Up();
  void ControlM1Down();
  void ControlM2Up();
  void ControlM2Down();
  void ContinueTale();
  void ShowSkipWindow();
  void CloseSkipWindow();
  void SkipGame();

  // The time as the error window writes it: two digits on each side of the colon.
  static std::string TimeText(int hour, int minute);
  // The face's hand angles, in degrees counter-clockwise from 12.
  static float HourHandAngle(int hour, int minute);
  static float MinuteHandAngle(int minute);

  std::string DumpState() const override;
  void Validate(std::vector<std::string>& problems) const override;
  static void Describe(TypeBuilder<ClockGameManager>& type);

 private:
  void NextLevel();
  void GenerateRandonTime();
  void SetClockTime(int hour, int minute);
  void ClearTime();
  void SetDigit(const ObjectRef& digitBlock, int digit);
  Routine DelayRusults(float seconds);
  void StopResultPauses();

  int currentWin = 0;
  int current_hour_1 = 0;
  int current_hour_2 = 0;
  int current_minute_1 = 0;
  int current_minute_2 = 0;
  int whatHour = 0;
  int whatMinute = 0;
  ObjectRef currentClock;
  ObjectRef hourArrow;
  ObjectRef minuteArrow;
};

}  // namespace tales
