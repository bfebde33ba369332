#pragma once
// The recorded voices of a scene's texts, made when the content is packed and kept beside the
// scene file. A voice file is named by a digest of its language and its text, so a changed text
// gets a new file and the player finds the file for the text it shows.

#include <string>
#include <string_view>
#include <vector>

#include "localisation/language.h"

namespace tales {

class GameObject;

// Relative to the folder of the scene file: "voices/<16 hexadecimal digits>.ogg".
std::string VoiceFileName(Language language, std::string_view text);

// The code of the speaking voice: "ru" or "en".
const char* VoiceCode(Language language);

struct VoiceLine {
  Language language;  // the one the text is shown in, which names the file
  std::string text;
  Language voice;  // the one that speaks it
  std::string file;
};

// Every text that a ReadAloud under the roots names, in each language it is shown in: the
// Russian and the English variants of the language controllers' records for its Text, or, for
// a Text that no record changes, its own text in both languages, spoken in the language of its
// letters. Sorted by file, each file once; empty texts have no voice.
std::vector<VoiceLine> VoiceLinesOf(const std::vector<GameObject*>& roots);

}  // namespace tales
