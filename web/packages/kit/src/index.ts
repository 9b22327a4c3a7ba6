// Dates: calendar dates and instants, zones, day counts, weeks and quarters.
export {
  LOCAL,
  UTC,
  DAY_MS,
  calendarDate,
  dateParts,
  isCalendarDate,
  daysInMonth,
  readInstant,
  isKnownZone,
  orgZone,
  dateInZone,
  today,
  dayOf,
  datePart,
  instantAt,
  dayRange,
  addDays,
  addMonths,
  daysBetween,
  weekday,
  mondayOf,
  startOfMonth,
  endOfMonth,
  roundHalfAway,
  daysUntilDate,
  daysLeftCeil,
  daysLeftRound,
  quarterIndex,
  quarterOf,
  startOfQuarter,
  quarterTotals,
  formatCalendarDate,
  shortMonthName,
  monthLabel,
  withinLastDays,
  type CalendarDate,
  type Zone,
  type InstantInput,
} from './dates';

// Money.
export {
  DEFAULT_CURRENCY,
  MONEY_LOCALE,
  MISSING_AMOUNT,
  currencyOf,
  isUsableCurrency,
  readAmount,
  groupIndian,
  formatMoney,
  formatRupees,
  currencySymbol,
  formatCompact,
  totalsByCurrency,
  formatTotals,
  type MoneyOptions,
  type RejectedCodeForm,
  type CurrencyTotal,
} from './money';

// CSV files.
export { buildCsv, csvCell, csvBlob, CSV_TYPE, type CsvValue, type CsvOptions } from './csv';

// Display ids, file names and the colour hash.
export {
  displayYear,
  idTail,
  expenseClaimId,
  loanId,
  requisitionId,
  travelRequestId,
  approvalRequestId,
  benefitClaimId,
  enrolmentId,
  ownExpenseClaimId,
  policySignatureId,
  safeFileName,
  hash31,
  tintIndex,
} from './ids';

// Labels and relative ages.
export { EMPTY, spaced, titleCase, sentenceCase, labelOf, plural, firstName, fullName, initials, percentOf, relativeAge, ageInYears } from './labels';

// Period changes.
export { periodChange, type ChangeRule, type PeriodChange } from './change';

// List logic: search, filters, sorting, pages and pager forms.
export {
  pagerButtons,
  pageOf,
  fold,
  searchRows,
  searchRowsOnce,
  whenChosen,
  filterRows,
  compareValues,
  sortRows,
  sortRowsOnce,
  newestFirst,
  topWithOther,
  sumBy,
  type PagerForm,
  type PageView,
  type PageButton,
  type SortValue,
} from './list';

// Status actions and activity.
export { actionsFor, decisionBody, type StatusAction } from './status_flow';
export { activityTimeline, type ActivityEntry } from './activity';

// Chart geometry.
export { CHART_PALETTE, ringArcs, clampFraction, barHeights, linePoints, sparseLabels, type RingArc } from './chart_math';

// Components.
export {
  ListPage,
  Pager,
  useListPage,
  summaryText,
  LIST_PAGE_TEXT,
  type ListPageProps,
  type ListColumn,
  type ListSelection,
  type PagerProps,
  type SummaryForm,
} from './components/list_page';
export { DetailPanel, ActivityList, DETAIL_PANEL_TEXT, type DetailPanelProps, type DetailTab, type ActivityListProps } from './components/detail_panel';
export { StatusActions, type StatusActionsProps } from './components/status_actions';
export { useNotePrompt, type NoteRequest } from './components/note_prompt';
export { StatTile, type StatTileProps } from './components/stat_tile';
export {
  RingChart,
  ProgressRing,
  BarChart,
  LineChart,
  ChartLegend,
  type ChartSegment,
  type Bar,
  type RingChartProps,
  type ProgressRingProps,
  type BarChartProps,
  type LineChartProps,
  type LegendProps,
} from './components/charts';
export { MonthGrid, monthCells, MONTH_GRID_TEXT, type MonthGridProps, type MonthGridItem } from './components/month_grid';

// The app's confirmation question (asynchronous; the shell's dialog inside the shell), from the UI kit.
export { useConfirm, CONFIRM_DIALOG_TEXT, type ConfirmRequest } from '@zentrova-one/ui';
