#pragma once

class qelValue;

// Windows-style paths of content and settings. The backslash is the separator; the forward
// slash is accepted as one too, since folders of the host arrive spelled with it.

// The directory, one separator and the name. The name alone when the directory is nil or empty,
// when the name is empty, or when the name is absolute (begins with a separator or has a colon as
// its second character). A directory that already ends with a separator gets no second one.
qelValue qelPathJoin(const qelValue& directory, const qelValue& name);
// The text after the last separator; the whole path when there is none or when the only one is
// the first character.
qelValue qelFileNamePart(const qelValue& path);
// The text before the last separator; empty when there is none or when it is the first character.
qelValue qelDirectoryPart(const qelValue& path);
// The text after the last "." of the path's last component; empty when that component has none or
// when it is its first character. A dot in a folder above the name ("/tmp/x.y/videos") is no
// extension.
qelValue qelExtension(const qelValue& path);
// The path as it stands when its last component holds a "." (the name already has an extension),
// else the path followed by EXTENSION (which brings its own "."). Only the last component counts,
// so a content folder under a dotted folder name still gets its files' extensions.
qelValue qelWithExtension(const qelValue& path, const qelValue& extension);
