#pragma once

#include "store/AlmanacIndex.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <atomic>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>

class QLabel;
class QLineEdit;
class QTimer;
class QTreeView;

namespace qv {

// The results of one search: when, kind and first line of each entry, read from the index on
// demand so that a search finding most of a large almanac costs no more than the search.
class AlmanacResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { When, Kind, Text, ColumnCount };
    using QAbstractTableModel::QAbstractTableModel;

    void SetResults(std::shared_ptr<const AlmanacIndex> index, std::vector<std::uint32_t> found);
    // The first line of the entry shown in `row`.
    std::string_view FirstLine(int row) const;
    const std::shared_ptr<const AlmanacIndex>& Index() const { return index_; }
    const std::vector<std::uint32_t>& Found() const { return found_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::shared_ptr<const AlmanacIndex> index_;
    std::vector<std::uint32_t> found_;
};

// "Find in Almanac": a search box over every entry of the almanac whose results follow the
// typed text after a short pause, and a list of the entries found. Enter or a double click
// hands the chosen entry's first line to `goToEntry`. The almanac is read into an index on a
// worker thread when the window first searches, and again whenever a data file has changed.
class AlmanacFindWindow : public QDialog {
    Q_OBJECT
public:
    using GoToEntry = std::function<void(std::string_view firstLine)>;
    // `directory` tells the data directory at the time of each search.
    AlmanacFindWindow(std::function<DataDirectory()> directory, GoToEntry goToEntry,
                      QWidget* parent = nullptr);
    ~AlmanacFindWindow() override;

    // The pause between the last keystroke and the search.
    static constexpr int kPauseMs = 40;
    // Typing on with at most this many results shown searches at once, without the pause: only
    // those results are searched again, which for this many takes about as long as the pause
    // (some 0.1 microseconds a result, list included), so waiting would never be quicker.
    static constexpr std::size_t kNarrowAtOnce = 400000;

    // Shows the window with the keyboard focus in the search box.
    void ShowRaised();
    // Searches for the box's text now (the pause's end).
    void SearchNow();

    QLineEdit* Box() const { return box_; }
    QTreeView* Results() const { return results_; }
    const AlmanacResultsModel& Model() const { return model_; }
    // Whether a search is waiting for the almanac to be read.
    bool Reading() const { return building_; }

signals:
    // Each time the list shows the results of the box's text.
    void resultsShown();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void TextChanged();
    void StartBuild(const DataDirectory& directory);
    void TakeIndex(std::shared_ptr<const AlmanacIndex> index);
    void GoToRow(int row);

    std::function<DataDirectory()> directory_;
    GoToEntry goToEntry_;
    QLineEdit* box_;
    QTreeView* results_;
    QLabel* status_;
    QTimer* pause_;
    AlmanacResultsModel model_;
    std::shared_ptr<const AlmanacIndex> index_;
    QByteArray shownText_; // the text whose results the model holds
    std::thread builder_;
    std::atomic<bool> cancelBuild_{false};
    bool building_ = false;
};

} // namespace qv
