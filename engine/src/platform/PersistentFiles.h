#pragma once
// Files the program writes to last across runs. On the desktop they do once written. In a web
// page the data folder is kept in memory over the page's IndexedDB store (mounted and read in
// before the game starts): Persist pushes the folder's changes there, in the background. A push
// asked for while one runs follows it, so the last change always lands.
namespace eng::PersistentFiles {

void Persist();

}  // namespace eng::PersistentFiles
