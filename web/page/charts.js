// The classroom charts, drawn with uPlot from the numbers the C++ program
// replies: the pooled history press by press and the power curves. The
// chi-square's 5% point comes from the program's description of the page,
// the titles and labels from its texts in the page's language.

// Redrawn after every press: a legend that names the series without
// following the cursor, and point markers only on the pooled values (uPlot
// drops them once the points crowd), keep a redraw well under a frame.
const kLight = { legend: { live: false }, cursor: { points: { show: false } } };
/** One of the window's look's custom properties as the page has it now. */
const look = (name) => getComputedStyle(document.documentElement).getPropertyValue(name).trim();
// The window's font for the axes, rather than uPlot's default list of
// system fonts, which differs from one computer to the next.
const axis = (label) => {
  const font = `12px ${look("--font-family")}`;
  return { label, font, labelFont: `bold ${font}` };
};
// Presses are counted: their axis steps by whole numbers only, never 1.2,
// 1.4 ... between the first two presses.
const kWholeSteps = [1, 2, 5].flatMap((step) => Array.from({ length: 8 }, (_, e) => step * 10 ** e)).sort((a, b) => a - b);
const pressAxis = (label) => ({ ...axis(label), incrs: kWholeSteps, values: (u, splits) => splits.map(String) });
// The lines' colours; in high contrast every line and band edge is solid
// and dark enough for 3:1 on white.
function palette() {
  if (document.documentElement.classList.contains("high-contrast")) {
    // The window's high-contrast result red ("#rrggbb"), its band a wash of it.
    const red = look("--result");
    const [r, g, b] = [1, 3, 5].map((at) => parseInt(red.slice(at, at + 2), 16));
    return { main: red, theta: "#003c9e", edge: red, band: `rgba(${r},${g},${b},0.15)`, line: "#000000",
             other: "#003c9e" };
  }
  return { main: "#c00000", theta: "#2060c0", edge: "rgba(192,0,0,0.35)", band: "rgba(192,0,0,0.12)", line: "#404040",
           other: "#2060c0" };
}
function width(element) {
  return Math.max(240, Math.min(540, element.parentElement.clientWidth - 2));
}

// The chart library is run when the first chart is made, after the page
// can be used: run while the page loads, it took a sixth of the loading.
function loadLibrary() {
  if (window.uPlot) return;
  const script = document.createElement("script");
  script.textContent = document.getElementById("uplot-js").textContent;
  document.head.appendChild(script);  // an inline script runs as it is inserted
}

/**
 * The pooled history's two charts, empty; `chiCritical` is the 5% line,
 * `texts` the program's texts (its chart keys).
 */
export function createCharts(chiCritical, texts) {
  loadLibrary();
  const rfElement = document.getElementById("rfChart");
  const chiElement = document.getElementById("chiChart");
  const colour = palette();
  const rfChart = new window.uPlot({
    title: texts.rfChartTitle, width: width(rfElement), height: 240,
    scales: { x: { time: false }, y: { range: [0, 1] } },
    axes: [pressAxis(texts.pressAxis), axis(texts.rfSeries)],
    // theta last, drawn over the band and its edges.
    series: [
      { label: texts.pressAxis },
      { label: texts.rfSeries, stroke: colour.main, width: 2 },
      { label: texts.bandLowSeries, stroke: colour.edge, points: { show: false } },
      { label: texts.bandHighSeries, stroke: colour.edge, points: { show: false } },
      { label: texts.thetaSeries, stroke: colour.theta, dash: [6, 4], points: { show: false } },
    ],
    bands: [{ series: [3, 2], fill: colour.band }],
    ...kLight,
  }, [[], [], [], [], []], rfElement);
  const chiChart = new window.uPlot({
    title: texts.chiChartTitle, width: width(chiElement), height: 240,
    scales: { x: { time: false } },
    axes: [pressAxis(texts.pressAxis), axis(texts.chiSeries)],
    series: [
      { label: texts.pressAxis },
      { label: texts.chiSeries, stroke: colour.main, width: 2, spanGaps: false },
      { label: texts.chiCriticalSeries, stroke: colour.line, dash: [6, 4], points: { show: false } },
    ],
    ...kLight,
  }, [[], [], []], chiElement);

  const resize = () => {
    rfChart.setSize({ width: width(rfElement), height: 240 });
    chiChart.setSize({ width: width(chiElement), height: 240 });
  };
  window.addEventListener("resize", resize);

  // The 5% line, as long as the chi-square series the chart draws.
  let critical = [];
  return {
    rfChart,
    chiChart,
    /**
     * The history as the program thins it for the charts: rf is [press, rf,
     * theta, 95% low, 95% high], chi is [press, chi-square (null where
     * undefined)].
     */
    show({ rf, chi }) {
      if (critical.length !== chi[0].length) critical = new Array(chi[0].length).fill(chiCritical);
      rfChart.setData([rf[0], rf[1], rf[3], rf[4], rf[2]]);
      chiChart.setData([chi[0], chi[1], critical]);
    },
    /** Removes both charts, to be made again (in another palette or language). */
    destroy() {
      window.removeEventListener("resize", resize);
      rfChart.destroy();
      chiChart.destroy();
    },
  };
}

/**
 * Draws both power curves of a finished run into `element`, replacing what
 * was there, titled and labelled by the program's `texts`.
 */
export function drawPower(element, reply, texts) {
  loadLibrary();
  element.textContent = "";
  const n = reply.ld.map((_, i) => i + 1);
  const colour = palette();
  return new window.uPlot({
    title: texts.powerChartTitle, width: Math.max(320, Math.min(1080, element.parentElement.clientWidth - 2)),
    height: 260,
    scales: { x: { time: false }, y: { range: [0, 1] } },
    axes: [axis(texts.pedigreesAxis), axis(texts.shareAxis)],
    series: [
      { label: texts.pedigreesAxis },
      { label: texts.ldDetectedSeries, stroke: colour.main, width: 2 },
      { label: texts.linkageDetectedSeries, stroke: colour.other, width: 2 },
    ],
  }, [n, reply.ld, reply.linkage], element);
}

// For the page's other charts.
export { axis as chartAxis, width as chartWidth, loadLibrary as loadChartLibrary };
