// The LOD score curve of the pooled counts, drawn with uPlot from what the
// C++ program replies after each press, with its table for assistive
// technology and readers who want the numbers. Nothing is computed here.
import { chartAxis, chartWidth, loadChartLibrary } from "charts";

const kHeight = 260;

/**
 * The curve's chart, summary and table; `texts` are the program's, and
 * `source` reads the program's curve: reply(withTable) its JSON
 * (DemoPage::LodReply), series() its chart's arrays [theta, LOD, interval,
 * maximum] with null where a series has no point.
 */
export function createLodView(texts, source) {
  loadChartLibrary();
  const element = document.getElementById("lodChart");
  let range = [-1, 3.5];
  const makeChart = (texts) => new window.uPlot({
    title: texts.lodChartTitle, width: chartWidth(element), height: kHeight,
    scales: { x: { time: false, range: [0, 0.5] }, y: { range: () => range } },
    axes: [chartAxis(texts.lodThetaAxis), chartAxis(texts.lodAxis)],
    series: [
      { label: texts.lodThetaAxis },
      { label: texts.lodCurveSeries, stroke: "#2060c0", width: 2, points: { show: false }, spanGaps: false },
      { label: texts.lodThresholdSeries, stroke: "#404040", dash: [6, 4], points: { show: false } },
      { label: texts.lodSupportSeries, stroke: "#c00000", width: 3, points: { show: false }, spanGaps: false },
      { label: texts.lodMaximumSeries, stroke: "#c00000", points: { show: true, size: 9, fill: "#c00000" }, paths: () => null },
    ],
    legend: { live: false },
    cursor: { points: { show: false } },
  }, [[], [], [], [], []], element);
  let chart = makeChart(texts);
  window.addEventListener("resize", () => chart.setSize({ width: chartWidth(element), height: kHeight }));

  const summary = document.getElementById("lodSummary");
  const details = document.getElementById("lodDetails");
  const body = document.querySelector("#lodTable tbody");
  const foot = document.querySelectorAll("#lodTable tfoot th, #lodTable tfoot td");
  // The 51 rows are made once and their cells rewritten.
  const cells = [];
  let threshold = [];

  // The table is asked for and written only while it is open (its rows are
  // hidden, from assistive technology too, while it is closed): its texts
  // would cost a press as much again.
  function fillTable() {
    const reply = source.reply(true);
    if (cells.length === 0) {
      for (let k = 0; k < reply.rows.length; ++k) {
        const row = body.insertRow();
        const head = document.createElement("th");
        head.scope = "row";
        row.appendChild(head);
        cells.push([head, row.insertCell()]);
      }
    }
    reply.rows.forEach(([theta, lod], k) => {
      cells[k][0].textContent = theta;
      cells[k][1].textContent = lod;
    });
    foot[0].textContent = reply.maximumRow[0];
    foot[1].textContent = reply.maximumRow[1];
  }
  details.addEventListener("toggle", () => {
    if (details.open) fillTable();
  });

  // The chart is drawn only while it is in view: below the window, as it
  // is at first, its redraw was a third of a press. It is drawn as the
  // program has it when it comes into view; the summary, a live region,
  // follows every press.
  let inView = true;  // until the browser says otherwise
  let stale = false;
  let thresholdValue = null;
  const draw = () => {
    stale = false;
    const [theta, lod, support, maximum] = source.series();
    if (threshold.length !== theta.length) threshold = new Array(theta.length).fill(thresholdValue);
    chart.setData([theta, lod, threshold, support, maximum]);
  };
  if (typeof IntersectionObserver === "function") {
    new IntersectionObserver((entries) => {
      inView = entries[entries.length - 1].isIntersecting;
      if (inView && stale) draw();
    }).observe(element);
  }

  const view = {
    get chart() { return chart; },
    /** Draws the curve as the program has it now. */
    show() {
      const reply = source.reply(false);
      summary.textContent = reply.summary;
      range = reply.range;
      if (thresholdValue !== reply.threshold) threshold = [];
      thresholdValue = reply.threshold;
      if (inView) draw();
      else stale = true;
      if (details.open) fillTable();
    },
    /** The chart made again with `texts` (another language's), the curve drawn as before. */
    relabel(texts) {
      chart.destroy();
      chart = makeChart(texts);
      view.show();
    },
  };
  return view;
}
