// The zip package store through which elements keep their attachments (rich texts, bitmaps): the
// writing side hands out entry names while a document is saved, the reading side finds the
// entries again while it is loaded. The project code makes both; the model only passes them on
// to the elements that need them, so it knows them by name alone.
#pragma once

class wxZipInputStream;
class wxZipOutputStream;

namespace jek {

class CZipResources;
class CZipCatalogue;

}  // namespace jek
