/*
 * A list chooser dialog that can open as a cascade from a parent menu. open places it from the
 * data table, using either an explicit origin plus offsets or a spot beside the parent's sub-item
 * when the default position is asked for; it then draws the dialog and records its rectangle for
 * hit tests. Its answer, read through result, is a table of the chosen row's text and index,
 * "__STAYOPEN__" when the pointer goes back to the parent menu, "__CLOSE__" for a click outside
 * every menu, or nil. Added pictures shown on opening are restored on close and on the next open.
 */
#include "app/atlas/ContinentesDlg.h"

#include "app/shell/ShellClass.h"
#include "app/shell/TableKeys.h"
#include "framework/display/Cursor.h"
#include "framework/display/DrawingInterface.h"
#include "framework/display/Geometry.h"
#include "framework/display/Region.h"
#include "framework/display/WindowServices.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/Table.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/Perform.h"

namespace {

// Marker answers that tell the caller why the chooser ended without a choice: a return to the
// parent menu, or closing everything.
const char* const stayOpen = "__STAYOPEN__";
const char* const closeAll = "__CLOSE__";

} // namespace

int32_t ContinentesDlg::hitTest(int32_t x, int32_t y) const
{
    // Classifies a point against this dialog's rectangle and the parents' list; m_dialogRect is
    // set only at the end of open, so hit tests depend on open having run.
    return cascadeHitTest(m_dialogRect, m_parentsList, x, y);
}

void ContinentesDlg::open(const qelValue& data)
{
    m_useDefaultPosition = 0;
    m_offsetX = 0;
    m_offsetY = 0;
    // An empty parents' list until the data supplies one, so a chooser that is not a cascade still
    // has a list to test against.
    m_parentsList = qelMakeList(4, 100, QEL_GENERAL_LIST);
    // An answer of an earlier run must not come back from this one.
    m_result = qelNil;
    // Pictures left from an earlier run are taken down before new ones are shown.
    m_addedImages.restore();
    // The resource first: the placement below goes into its properties.
    loadResourceTable();

    qelValue ownImage = getProperty("AddedImage");
    if (!ownImage.isNil())
        showAddedImage(qelResolve(ownImage));

    if (data.type() == QEL_TABLE_TYPE) {
        if (tableHolds(data, "AddedImage"))
            showAddedImage(qelResolve(qelGet(data, "AddedImage")));

        qelValue background = qelNil;
        if (tableHolds(data, "Background")) {
            background = qelLoadImageResource(qelResolve(qelGet(data, "Background")));
            setProperty("Background Image", background);
        } else {
            background = qelLoadImageResource(qelResolve(getProperty("Background Image")));
        }
        bool hasBackground = background.type() == QEL_IMAGE_TYPE;

        if (tableHolds(data, "ParentsList")) {
            m_parentsList = qelGet(data, "ParentsList");
            m_isCascade = 1;
            // The default position overrides any origin or offset in the data. It needs the last
            // parent's "SubItemRect" and a background image whose size feeds the placement;
            // without them the resource's origin stays.
            if (qelGet(data, "UseDefaultPosition") == qelTrue) {
                m_useDefaultPosition = 1;
                if (m_parentsList.type() == QEL_LIST_TYPE && qelCount(m_parentsList) > 0 && hasBackground) {
                    qelValue last = qelGet(m_parentsList, qelCount(m_parentsList) - 1);
                    std::optional<CascadePlace> place = cascadePlacement(qelGet(last, "SubItemRect"),
                        qelWidth(background), qelHeight(background), qelMediaWidth(), qelMediaHeight());
                    if (place) {
                        setProperty("Origin X", qelMakeInt(place->x));
                        setProperty("Origin Y", qelMakeInt(place->y));
                    }
                }
            }
        }
        if (!m_useDefaultPosition) {
            for (const char* key : { "Origin X", "Origin Y" }) {
                if (tableHolds(data, key))
                    setProperty(key, qelGet(data, key));
            }
            // The offset is added to the origin already set: Origin X 100 with Offset X 20 places
            // the dialog at 120.
            if (tableHolds(data, "Offset X")) {
                m_offsetX = qelIntValue(qelGet(data, "Offset X"));
                setProperty("Origin X", qelMakeInt(getInt("Origin X", 0) + m_offsetX));
            }
            if (tableHolds(data, "Offset Y")) {
                m_offsetY = qelIntValue(qelGet(data, "Offset Y"));
                setProperty("Origin Y", qelMakeInt(getInt("Origin Y", 0) + m_offsetY));
            }
        }
    }

    qelMediaDialogObject::open(data);
    // Taken after the base open, so the rectangle holds the final origin and size.
    m_dialogRect = qelRectValue(originXValue(), originYValue(), widthValue(), heightValue());
    qelFormObject::draw();
    qelSetCursor(qelArrowCursor());
}

void ContinentesDlg::showAddedImage(const qelValue& value)
{
    m_addedImages.show(value);
}

void ContinentesDlg::close()
{
    m_addedImages.restore();
    qelMediaDialogObject::close();
}

void ContinentesDlg::handleControl(const qelValue& control)
{
    qelControlObject* object = qelControlOf(control);
    if (object && object->getProperty("Name") == "Lista") {
        // A key that only moved the selection chooses nothing: Enter does.
        if (keyNotice && !qelIsTrue(qelPerformAction(control, "dblClicked")))
            return;
        qelValue text = qelPerformAction(control, "getSelectionStr");
        qelValue row = qelPerformAction(control, "getSelection");
        m_result = qelTable(4, 100, 75);
        qelPut(m_result, "Text", text);
        // A list with no selection gives Index -1 rather than nil.
        qelPut(m_result, "Index", row.isNil() ? qelMakeInt(-1) : row);
        endDialog();
        return;
    }
    qelMediaDialogObject::handleControl(control);
}

void ContinentesDlg::mouseMove(int32_t x, int32_t y, int32_t)
{
    // Only a cascade goes back to its parent: moving over the parent menu ends this chooser at
    // once.
    if (m_isCascade && hitTest(x, y) == cascadeParentMenu) {
        m_result = qelValue(stayOpen);
        endDialog();
    }
}

void ContinentesDlg::mouseDown(int32_t x, int32_t y, int32_t modifiers, int32_t clicks)
{
    int32_t hit = hitTest(x, y);
    // A click inside clears any earlier answer and goes on to the controls; the cases that end the
    // dialog still pass the click to the base after endDialog.
    if (hit == cascadeInside) {
        m_result = qelNil;
    } else if (m_isCascade && hit == cascadeParentMenu) {
        m_result = qelValue(stayOpen);
        endDialog();
    } else if (m_isCascade && hit == cascadeParentItem) {
        // A click on the item that opened this chooser is ignored.
        return;
    } else if (hit == cascadeOutside) {
        m_result = qelValue(closeAll);
        endDialog();
    } else {
        // Outside a menu that is not a cascade's parent: nothing of this chooser's.
        return;
    }
    qelMediaDialogObject::mouseDown(x, y, modifiers, clicks);
}

qelValue ContinentesDlg::result()
{
    return qelCopy(m_result);
}

QEL_REGISTER_CLASS(ContinentesDlg, velarimClasses(), 46);
