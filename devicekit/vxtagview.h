#pragma once

#include "vxdatastreamtypes.h"

#include <memory>

class VXComposedCommands;

// The tags of one parsed command text. Read from a frame, it holds spans into the frame's
// bytes (shared, not copied); the TagList with its own names and values is made once, at the
// first call that needs one. Copies share both.
class VXDEVICEKIT_EXPORT VXTagView
{
public:
    VXTagView();
    VXTagView(const VXTagView &other);
    VXTagView &operator=(const VXTagView &other);
    ~VXTagView();

    int size() const;
    int count() const { return size(); }
    bool isEmpty() const { return size() == 0; }

    const TagList &list() const;
    operator const TagList &() const { return list(); }
    TagList toTagList() const { return list(); }
    const QPair<QString, SubTagList> &at(int i) const { return list().at(i); }
    TagList::const_iterator begin() const { return list().cbegin(); }
    TagList::const_iterator end() const { return list().cend(); }
    bool operator==(const TagList &other) const { return list() == other; }
    bool operator!=(const TagList &other) const { return list() != other; }

private:
    friend class VXDataStreamParser;
    struct Data;

    // The tags of body (inside bytes), as spans into bytes.
    static VXTagView parse(const QByteArray &bytes, const char *body, int size,
        EDataProtocol protocol, const VXComposedCommands *composed);

    // The entry of a three-letter tag in list(), or -1.
    int indexOf(const QString &tag) const;
    // The list to change in place, no longer shared with a copy nor with the frame.
    TagList &edit();
    // Adds (tag, nothing) to the list edit() returned; the index of the new entry.
    int appendTag(const QString &tag);

    std::shared_ptr<Data> d;
};
