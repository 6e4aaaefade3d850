/*
 * Maps a run's folder units onto the open database's view and folder array, and onto output folder
 * names. Names are compared with exactly one trailing backslash: ArrayNames adds one to each array
 * name, and each unit's name is trimmed and given one again. A unit's index is trusted only when
 * the array entry at that place has the unit's name; otherwise the first entry of that name is
 * used. ResolveFolder and OutputFolderName follow the same rule, so a unit's view and its output
 * folder always agree.
 */
#include "conversion/source_folder.h"

#include <algorithm>

#include "naming/backslash_path.h"
#include "naming/folder_names.h"
#include "notes/api_check.h"

namespace ostrel {

namespace {

// Only one trailing backslash is dropped, so a name ending in two keeps one.
std::u16string WithoutSeparator(std::u16string_view name) {
  if (!name.empty() && name.back() == kBackslash) name.remove_suffix(1);
  return std::u16string(name);
}

// The names of every view and folder of the engine's folder array, each with its "\".
std::vector<std::u16string> ArrayNames(NotesEngine& engine) {
  std::vector<std::u16string> names;
  const LNViewFolderArray& array = engine.FolderArray();
  // The count is clamped at 0 for the reserve, so a negative count cannot turn into a huge size.
  names.reserve(static_cast<std::size_t>(std::max<LNINT>(array.GetCount(), 0)));
  for (LNINT i = 0; i < array.GetCount(); ++i) names.push_back(FromLNString(array[i].GetName()) + kBackslash);
  return names;
}

}  // namespace

LNViewFolder ResolveFolder(NotesEngine& engine, const SourceFolder& folder) {
  // The open check comes before any use of the folder array.
  if (!engine.DatabaseOpen()) throw LNException(LNERR_DATABASE_NOT_OPEN);
  const std::u16string name = WithoutSeparator(folder.name);
  const LNViewFolderArray& array = engine.FolderArray();
  // An index of -1, one out of range, or one whose entry now has another name all fall through to
  // the lookup by name.
  if (folder.index >= 0 && folder.index < array.GetCount()) {
    LNViewFolder view = array[static_cast<LNINT>(folder.index)];
    if (FromLNString(view.GetName()) == name) return view;
  }
  const LNString wanted = ToLNString(name);
  // The existence check runs first, so a name the database lacks throws LNERR_VIEW_NOT_FOUND.
  if (!engine.Database().ViewFolderExists(wanted)) throw LNException(LNERR_VIEW_NOT_FOUND);
  LNViewFolder view;
  Require(engine.Database().GetViewFolder(wanted, &view));
  return view;
}

std::vector<SourceFolder> FoldersNamed(NotesEngine& engine, std::u16string_view name) {
  const std::u16string wanted = WithoutSeparator(name) + kBackslash;
  std::vector<SourceFolder> folders;
  const std::vector<std::u16string> names = ArrayNames(engine);
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == wanted) folders.push_back({wanted, static_cast<long>(i)});
  return folders;
}

std::vector<SourceFolder> ListedFolders(const std::vector<std::u16string>& names,
                                        const std::vector<LNINT>& indices) {
  std::vector<SourceFolder> folders;
  for (std::size_t i = 0; i < names.size(); ++i)
    folders.push_back({names[i], i < indices.size() ? static_cast<long>(indices[i]) : -1});
  return folders;
}

std::u16string OutputFolderName(NotesEngine& engine, const SourceFolder& folder) {
  const std::u16string name = WithoutSeparator(folder.name) + kBackslash;
  // Unfiled units have no entry in the array; their name is mapped on its own.
  if (folder.unfiled) return MapFolderName(name);
  const std::vector<std::u16string> names = ArrayNames(engine);
  long index = folder.index;
  if (index < 0 || index >= static_cast<long>(names.size()) ||
      names[static_cast<std::size_t>(index)] != name) {
    // The first of the name, as ResolveFolder finds it.
    index = -1;
    for (std::size_t i = 0; i < names.size() && index < 0; ++i)
      if (names[i] == name) index = static_cast<long>(i);
  }
  // A name not in the array is mapped alone, without the distinct naming of the array's names.
  if (index < 0) return MapFolderName(name);
  // The distinct names are built over the whole array on each call and taken by array position, so
  // a second "Notes\" gets a different output folder from the first.
  return DistinctOutputFolderNames(names)[static_cast<std::size_t>(index)];
}

}  // namespace ostrel
