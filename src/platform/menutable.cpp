/*
 * Turns nested item tables into menus and QActions and files them by id in hashes that the
 * lookups, the state setters and the toolbar share. build walks the top level and addEntries
 * recurses through the popups; both get their commands from makeAction, which ties triggered to
 * commandTriggered. Build the menus before the toolbar: addToolButton looks for an action by id
 * and makes a separate one when it finds none.
 */
#include "menutable.h"

#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

MenuItemSpec MenuItemSpec::command(int id, const QString& caption, const QString& handler,
                                   const QString& description, const QString& helpContext,
                                   const QKeySequence& shortcut, bool grayed) {
    MenuItemSpec s;
    s.kind = Kind::Command;
    s.id = id;
    s.caption = caption;
    s.handler = handler;
    s.description = description;
    s.helpContext = helpContext;
    s.shortcut = shortcut;
    s.grayed = grayed;
    return s;
}

MenuItemSpec MenuItemSpec::separator() {
    MenuItemSpec s;
    s.kind = Kind::Separator;
    return s;
}

MenuItemSpec MenuItemSpec::popup(int id, const QString& caption, const QList<MenuItemSpec>& children,
                                 const QString& helpContext, const QString& description,
                                 const QString& labelName) {
    MenuItemSpec s;
    s.kind = Kind::Popup;
    s.id = id;
    s.caption = caption;
    s.children = children;
    s.helpContext = helpContext;
    s.description = description;
    s.handler = labelName;
    return s;
}

CommandMenuBar::CommandMenuBar(QWidget* parent) : QMenuBar(parent) {}

CommandMenuBar::CommandMenuBar(const MenuTable& table, QWidget* parent) : QMenuBar(parent) {
    build(table);
}

CommandMenuBar::~CommandMenuBar() {
    // The QPointer is null when a main window that held the toolbar has already deleted it, and
    // deleting null does nothing.
    delete m_toolBar;
}

void CommandMenuBar::build(const MenuTable& table) {
    for (const MenuItemSpec& entry : table) {
        switch (entry.kind) {
        case MenuItemSpec::Kind::Popup: {
            QMenu* menu = addMenu(entry.caption);
            m_popups.insert(entry.id, menu);
            m_popupList.append(menu);
            // Popups and commands share m_specs, so an id used by both keeps only the spec entered
            // last; keep the two sets of ids apart.
            m_specs.insert(entry.id, entry);
            addEntries(menu, entry.children);
            break;
        }
        case MenuItemSpec::Kind::Separator:
            addSeparator();
            break;
        case MenuItemSpec::Kind::Command:
            addAction(makeAction(entry, this));
            break;
        }
    }
}

void CommandMenuBar::addEntries(QMenu* menu, const QList<MenuItemSpec>& entries) {
    // An open popup receives the keys itself, so the bar has to filter each one to see F1 in
    // eventFilter.
    menu->installEventFilter(this);
    connect(menu, &QMenu::hovered, this,
            [this](QAction* a) { emit itemHighlighted(a->property(menuprops::description).toString()); });
    connect(menu, &QMenu::aboutToHide, this, &CommandMenuBar::popupClosed);
    for (const MenuItemSpec& entry : entries) {
        switch (entry.kind) {
        case MenuItemSpec::Kind::Popup: {
            QMenu* sub = menu->addMenu(entry.caption);
            m_popups.insert(entry.id, sub);
            m_popupList.append(sub);
            m_specs.insert(entry.id, entry);
            sub->menuAction()->setStatusTip(entry.description);
            // The hovered handler above reads this property from a submenu's entry as well;
            // without it the highlight would send an empty description.
            sub->menuAction()->setProperty(menuprops::description, entry.description);
            addEntries(sub, entry.children);
            break;
        }
        case MenuItemSpec::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuItemSpec::Kind::Command:
            menu->addAction(makeAction(entry, menu));
            break;
        }
    }
}

QAction* CommandMenuBar::makeAction(const MenuItemSpec& spec, QObject* parent) {
    auto* a = new QAction(spec.caption, parent);
    // "Kay&det\tCtrl+D" has its tab at 7, giving the caption "Kay&det" and the accelerator
    // "Ctrl+D". The accelerator is only text to show; the key that works comes from spec.shortcut.
    const qsizetype tab = spec.caption.indexOf(QLatin1Char('\t'));
    a->setProperty(menuprops::id, spec.id);
    a->setProperty(menuprops::caption, tab < 0 ? spec.caption : spec.caption.left(tab));
    a->setProperty(menuprops::accelerator, tab < 0 ? QString() : spec.caption.mid(tab + 1));
    a->setProperty(menuprops::handler, spec.handler);
    a->setProperty(menuprops::description, spec.description);
    a->setProperty(menuprops::helpContext, spec.helpContext);
    a->setProperty(menuprops::image, 0);
    a->setStatusTip(spec.description);
    // An action made while shortcuts are off starts without one; setShortcutsActive later supplies
    // it from m_specs.
    a->setShortcut(m_shortcutsActive ? spec.shortcut : QKeySequence());
    a->setShortcutContext(Qt::WindowShortcut);
    a->setEnabled(!spec.grayed);
    // Copied for the lambda, since spec is only a reference and may be gone when the item is
    // chosen.
    const int id = spec.id;
    const QString handler = spec.handler;
    connect(a, &QAction::triggered, this, [this, id, handler] { emit commandTriggered(id, handler); });
    // A repeated id replaces the earlier action here, so enabling and checking reach only the last
    // one, while both actions still send the command.
    m_actions.insert(spec.id, a);
    m_specs.insert(spec.id, spec);
    m_order.append(spec.id);
    return a;
}

QAction* CommandMenuBar::action(int id) const {
    return m_actions.value(id, nullptr);
}

QMenu* CommandMenuBar::popupMenu(int id) const {
    return m_popups.value(id, nullptr);
}

QList<int> CommandMenuBar::commandIds() const {
    return m_order;
}

QList<QMenu*> CommandMenuBar::popupMenus() const {
    return m_popupList;
}

// The pointer leads into m_specs, where a later insertion may move the entry, so don't keep it
// across build or addToolButton.
const MenuItemSpec* CommandMenuBar::spec(int id) const {
    auto it = m_specs.constFind(id);
    return it == m_specs.constEnd() ? nullptr : &it.value();
}

void CommandMenuBar::setItemEnabled(int id, bool enabled) {
    if (QAction* a = action(id)) a->setEnabled(enabled);
}

bool CommandMenuBar::isItemEnabled(int id) const {
    const QAction* a = action(id);
    return a && a->isEnabled();
}

bool CommandMenuBar::isChecked(int id) const {
    const QAction* a = action(id);
    return a && a->isCheckable() && a->isChecked();
}

void CommandMenuBar::setChecked(int id, bool checked) {
    QAction* a = action(id);
    if (!a) return;
    // An item becomes checkable the first time it is checked and stays so, after which a click
    // flips the mark before the command is sent.
    if (checked) a->setCheckable(true);
    a->setChecked(checked);
}

void CommandMenuBar::setToolBar(QToolBar* toolBar) {
    // Without this return, setting the current toolbar again would delete the very object being
    // set.
    if (m_toolBar == toolBar) return;
    delete m_toolBar;
    m_toolBar = toolBar;
}

QToolBar* CommandMenuBar::buildToolBar(const ToolTable& table, const std::function<QIcon(int)>& images) {
    auto* bar = new QToolBar;
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setMovable(false);
    for (const ToolButtonSpec& button : table)
        addToolButton(bar, button, images && !button.isSeparator() ? images(button.image) : QIcon());
    setToolBar(bar);
    return bar;
}

void CommandMenuBar::addToolButton(QToolBar* toolBar, const ToolButtonSpec& button, const QIcon& icon) {
    if (!toolBar) return;
    if (button.isSeparator()) {
        toolBar->addSeparator();
        return;
    }
    QAction* a = action(button.id);
    if (!a) {
        // A button whose id no item carries still sends its command.
        MenuItemSpec stray = MenuItemSpec::command(button.id, button.tip, QString(), QString());
        a = makeAction(stray, toolBar);
    }
    if (!icon.isNull()) a->setIcon(icon);
    a->setProperty(menuprops::image, button.image);
    a->setToolTip(button.tip);
    toolBar->addAction(a);
}

void CommandMenuBar::setShortcutsActive(bool active) {
    m_shortcutsActive = active;
    for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it) {
        // Switching off empties the action's own shortcut, so it has to be restored from the spec.
        const MenuItemSpec* s = spec(it.key());
        it.value()->setShortcut(active && s ? s->shortcut : QKeySequence());
    }
}

bool CommandMenuBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        if (auto* menu = qobject_cast<QMenu*>(watched)) {
            const QAction* active = menu->activeAction();
            const QString context = active ? active->property(menuprops::helpContext).toString() : QString();
            // With no highlight or no help context the key goes on to the menu; otherwise true
            // stops it here.
            if (!context.isEmpty()) {
                emit helpRequested(context);
                return true;
            }
        }
    }
    return QMenuBar::eventFilter(watched, event);
}

CommandMenuBar* windowMenu(const QWidget* window) {
    if (!window) return nullptr;
    // menuWidget() only looks, while menuBar() would create an empty bar in a main window that has
    // none.
    if (const auto* main = qobject_cast<const QMainWindow*>(window))
        if (auto* menu = qobject_cast<CommandMenuBar*>(main->menuWidget())) return menu;
    // Direct children only, so the menu of a window nested deeper is not mistaken for this one's.
    return window->findChild<CommandMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
}

QToolBar* windowToolBar(const QWidget* window) {
    const CommandMenuBar* menu = windowMenu(window);
    return menu ? menu->toolBar() : nullptr;
}
