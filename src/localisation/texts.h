#pragma once
// Every text the application shows the child in both languages. A phrase is built at compile
// time and refuses a Russian variant without a Cyrillic letter or an English one that is empty
// or has one, so a text left untranslated (missing, or copied into the other slot) does not
// build. A component picks its phrases once, when it starts, in the stored language.

#include "localisation/language.h"

namespace tales {

class Phrase {
 public:
  consteval Phrase(const char* russian, const char* english)
      : russian_(russian), english_(english) {
    if (!HasCyrillic(russian) || *english == '\0' || HasCyrillic(english))
      throw "a phrase needs its Russian and its English text";
  }

  const char* In(Language language) const {
    return language == Language::English ? english_ : russian_;
  }

 private:
  const char* russian_;
  const char* english_;
};

namespace texts {

// The loading window of the addressable scene manager.
inline constexpr Phrase kLoading{"Идет загрузка...", "Loading..."};
inline constexpr Phrase kTryAgain{"Попробовать еще раз.", "Try again."};
inline constexpr Phrase kNoConnection{"Нет подключения.", "No connection!"};
// Under it, for the parent, when the book did not fit on the device.
inline constexpr Phrase kNoRoom{
    "На устройстве не хватает места. Освободите место и попробуйте еще раз.",
    "There is not enough room on the device. Free some space and try again."};

// A tale's exit confirmation.
inline constexpr Phrase kContinueGame{"Продолжить игру?", "Continue game?"};
inline constexpr Phrase kYes{"Да!", "Yes!"};
inline constexpr Phrase kExit{"Выйти", "Exit"};

// The menu inside a tale.
inline constexpr Phrase kMenu{"Меню", "Menu"};
inline constexpr Phrase kNewGame{"Новая игра", "New Game"};
inline constexpr Phrase kToMainMenu{"Выйти в меню", "To main menu"};
inline constexpr Phrase kContinue{"Продолжить", "Continue"};

// The question Escape asks before the application quits.
inline constexpr Phrase kQuitQuestion{"Выйти из игры?", "Leave the game?"};
inline constexpr Phrase kQuitLeave{"Выйти", "Leave"};
inline constexpr Phrase kQuitStay{"Играть дальше", "Keep playing"};

// The parental gate: a task for an adult before anything leaves the application.
inline constexpr Phrase kGateTitle{"Для взрослых", "For grown-ups"};
inline constexpr Phrase kGateTask{"Нажмите цифры по порядку:", "Tap the numbers in this order:"};
inline constexpr Phrase kGateWrong{"Не та цифра. Вот новое задание.",
                                   "Not that one. Here is a new task."};
// The words of the digits 1 to 9, in that order.
inline constexpr Phrase kDigitWords[] = {
    {"один", "one"},  {"два", "two"},    {"три", "three"},    {"четыре", "four"}, {"пять", "five"},
    {"шесть", "six"}, {"семь", "seven"}, {"восемь", "eight"}, {"девять", "nine"}};

// An address that no browser could open, shown to be typed in by hand.
inline constexpr Phrase kOpenAddressByHand{"Откройте этот адрес в браузере:",
                                           "Open this address in a browser:"};
inline constexpr Phrase kGotIt{"Понятно", "Got it"};

// The desktop's share window, for a picture made in a game.
inline constexpr Phrase kShareTitle{"Поделиться картинкой", "Share the picture"};
inline constexpr Phrase kSaveToPictures{"Сохранить в Картинки", "Save to Pictures"};
inline constexpr Phrase kOpenPicture{"Открыть", "Open"};
inline constexpr Phrase kSavedAs{"Сохранено: ", "Saved as "};
inline constexpr Phrase kNotSaved{"Не удалось сохранить картинку.", "The picture was not saved."};
inline constexpr Phrase kNotOpened{"Не удалось открыть картинку.",
                                   "The picture could not be opened."};

// A video that is missing, broken off or cannot be decoded, on the plane it would show on.
inline constexpr Phrase kVideoCannotPlay{"Это видео не получается показать.",
                                         "This video cannot be shown."};

}  // namespace texts
}  // namespace tales
