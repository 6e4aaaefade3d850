/*
 * Writes the bash or zsh completion script from the visible option table: each option's type name
 * decides what its value completes to, and any other word completes to an option name or a file.
 */
#include "cli/completion.h"

#include <sstream>
#include <vector>

#include "cli/option_table.h"

namespace ostrel::cli {

namespace {

enum class Takes { Nothing, Word, Directory, File, Free };

// Sorts a type name by what its value completes to: empty means the option takes no value, any "|"
// or "," means a fixed list of words, DIR and FILE name paths, and anything else is free text left
// uncompleted.
Takes WhatItTakes(const std::string& type_name) {
  if (type_name.empty()) return Takes::Nothing;
  if (type_name.find_first_of("|,") != std::string::npos) return Takes::Word;
  if (type_name == "DIR") return Takes::Directory;
  if (type_name == "FILE") return Takes::File;
  return Takes::Free;
}

// The choices of a type name such as "text|rtf|rtf-best" or "print,copy,modify,annotate",
// separated by blanks.
std::string Words(const std::string& type_name) {
  std::string words = type_name;
  for (char& c : words)
    if (c == '|' || c == ',') c = ' ';
  return words;
}

std::string BashScript(const std::vector<OptionName>& options) {
  std::ostringstream s;
  s << "# bash completion for ostrelconv (written by ostrelconv --completion bash)\n"
       "_ostrelconv() {\n"
       "  local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
       "  case \"$prev\" in\n";
  // Every name of every option, offered when the current word starts with "-".
  std::string all;
  for (const OptionName& option : options) {
    std::string names;
    for (const std::string& name : option.names) {
      // One option's names joined as a bash case pattern, such as "-n|--dry-run".
      names += (names.empty() ? "" : "|") + name;
      all += (all.empty() ? "" : " ") + name;
    }
    switch (WhatItTakes(option.takes)) {
      // Options without a value get no case, so the word after them falls through to the
      // option-or-file completion below.
      case Takes::Nothing: break;
      case Takes::Word:
        s << "    " << names << ") COMPREPLY=($(compgen -W \"" << Words(option.takes)
          << "\" -- \"$cur\")); return ;;\n";
        break;
      case Takes::Directory:
        s << "    " << names << ") COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n";
        break;
      case Takes::File: s << "    " << names << ") COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n"; break;
      // A free value returns with COMPREPLY empty: nothing is offered.
      case Takes::Free: s << "    " << names << ") return ;;\n"; break;
    }
  }
  s << "  esac\n"
       "  if [[ \"$cur\" == -* ]]; then\n"
       "    COMPREPLY=($(compgen -W \""
    << all
    << "\" -- \"$cur\"))\n"
       "  else\n"
       "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
       "  fi\n"
       "}\n"
       "complete -o filenames -F _ostrelconv ostrelconv\n";
  return s.str();
}

std::string ZshScript(const std::vector<OptionName>& options) {
  std::ostringstream s;
  s << "#compdef ostrelconv\n"
       "# zsh completion for ostrelconv (written by ostrelconv --completion zsh)\n"
       "_arguments -s \\\n";
  for (const OptionName& option : options) {
    for (const std::string& name : option.names) {
      // Long options take their value after "=" or as the next word; short ones as the next word.
      const std::string spec = name.size() > 2 ? name + "=" : name;
      switch (WhatItTakes(option.takes)) {
        // Options that take no value lack the leading "*", so zsh offers them once; the others may
        // repeat.
        case Takes::Nothing: s << "  '" << name << "' \\\n"; break;
        case Takes::Word:
          s << "  '*" << spec << ":" << option.takes << ":(" << Words(option.takes) << ")' \\\n";
          break;
        case Takes::Directory: s << "  '*" << spec << ":directory:_files -/' \\\n"; break;
        case Takes::File: s << "  '*" << spec << ":file:_files' \\\n"; break;
        case Takes::Free: s << "  '*" << spec << ":" << option.takes << ": ' \\\n"; break;
      }
    }
  }
  // The last spec ends the continued command, so it has no trailing backslash; any number of
  // SOURCE operands complete to files.
  s << "  '*:source:_files'\n";
  return s.str();
}

}  // namespace

std::string CompletionScript(std::string_view shell) {
  if (shell == "bash") return BashScript(VisibleOptions());
  if (shell == "zsh") return ZshScript(VisibleOptions());
  return "";
}

}  // namespace ostrel::cli
