// What is drawn below the window: the history's charts, the LOD curve, the
// power run's chart and the tables of their numbers, made when first
// needed and drawn again when the contrast or the language changes.
import { createCharts } from "charts";
import { createLodView } from "lod";
import { chartTable } from "presentation";

const $ = (id) => document.getElementById(id);

// The history table shows the latest presses only; the CSV holds them all.
const kHistoryTableRows = 1000;

// The power table's rows at most: a row per number of pedigrees up to this,
// beyond it evenly apart, the last always there.
const kPowerTableRows = 1000;

/**
 * The latest power run's curves, drawn in `chart`, as table rows: pedigrees and the two shares;
 * `capped` the note for a table that leaves rows out (%1 rows of %2, %3
 * pedigrees apart).
 */
function powerRows(chart, separator, capped) {
  if (!chart) return { rows: [], note: "" };
  const [n, ld, linkage] = chart.data;
  const share = (value) => value.toFixed(3).replace(".", separator);
  const row = (i) => [String(n[i]), share(ld[i]), share(linkage[i])];
  if (n.length <= kPowerTableRows) return { rows: Array.from(n, (count, i) => row(i)), note: "" };
  const apart = Math.ceil(n.length / (kPowerTableRows - 1));
  const rows = [];
  for (let i = apart - 1; i < n.length - 1; i += apart) rows.push(row(i));
  rows.push(row(n.length - 1));
  const note = capped.replace(/%(\d)/g, (all, k) => [String(rows.length), String(n.length), String(apart)][k - 1] ?? all);
  return { rows, note };
}

/**
 * The charts and their tables, with the texts of `english` (the page
 * description's) until useLanguage says otherwise. `program` gives the
 * history's series, the LOD curve and the history table (the boundary's
 * chartSeries, lod, lodSeries and historyTable); `separator` writes the
 * power table's shares; `chiCritical` is the chi-square chart's 5% line;
 * `power` the power run's controller (its chart() and redraw(texts)), or
 * null while it is not attached.
 */
export function createChartViews({ program, separator, chiCritical, english, power }) {
  let elements = english.elements;
  let presentation = english.presentation;
  let charts = null;
  let shownSeries = null;
  let lodView = null;
  const history = () => charts ?? (charts = createCharts(chiCritical, elements));
  const lod = () => {
    if (!lodView) {
      lodView = createLodView(elements, { reply: program.lod, series: program.lodSeries });
      lodView.show();
    }
    return lodView;
  };
  const historyTable = chartTable($("chiChart").parentElement, presentation, presentation.historyCaption,
                                  presentation.historyColumns, () => program.historyTable(kHistoryTableRows));
  const powerTable = chartTable($("powerChart"), presentation, presentation.powerCaption, presentation.powerColumns,
                                () => powerRows(power()?.chart() ?? null, separator, presentation.powerCapped));

  // The charts are drawn again, with the data they show, in the other
  // palette when the contrast changes and in the other language when that does.
  const redraw = () => {
    if (charts) {
      charts.destroy();
      charts = null;
      if (shownSeries) history().show(shownSeries);
    }
    power()?.redraw(elements);
  };

  return {
    /** The history's charts and the LOD view, made now if not yet. */
    history,
    lod,
    /** The texts of the charts' keys in the page's language. */
    texts: () => elements,
    /** The history as it stands, in its charts and table. */
    showHistory() {
      shownSeries = program.chartSeries();
      history().show(shownSeries);
      historyTable.refresh();
    },
    /** The LOD curve as it stands. */
    showLod: () => lod().show(),
    redraw,
    /**
     * Another language: the charts' `elements` texts and the tables'
     * `presentation` texts; the charts already drawn are drawn again in it
     * when `drawn` says so.
     */
    useLanguage(newElements, newPresentation, { drawn }) {
      elements = newElements;
      if (drawn) {
        redraw();
        lodView?.relabel(elements);
      }
      if (newPresentation) {
        presentation = newPresentation;
        historyTable.relabel(presentation, presentation.historyCaption, presentation.historyColumns);
        powerTable.relabel(presentation, presentation.powerCaption, presentation.powerColumns);
      }
    },
  };
}
