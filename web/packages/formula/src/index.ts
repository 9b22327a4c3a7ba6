// The spreadsheet formula engine: the formula language, the function library and number formats.

import { cellInputValue, evaluateFormula } from './evaluate';
import { FUNCTION_NAMES } from './functions';
import { cellKey, columnLetters, parseCellRef } from './references';
import { createSheetEvaluator } from './sheet_evaluator';
import { shiftFormulaReferences } from './shift';

export { cellInputValue, evaluateFormula, formulaParses, type Resolver } from './evaluate';
export { createSheetEvaluator, type RawCellReader } from './sheet_evaluator';
export { shiftFormulaReferences } from './shift';
export { cellKey, columnLetters, parseCellRef, SHEET_COLUMNS, SHEET_ROWS, type CellPosition } from './references';
export { ERROR_CODES, TEXT_MARK, textCellRaw, type CellValue } from './values';
export { FUNCTION_NAMES } from './functions';
export {
  catalogueCode,
  formatCellValue,
  NumberFormatCatalogue,
  numberFormatFromXlsx,
  xlsxNumberFormat,
  type NumberFormat,
  type NumberFormatCode,
} from './number_formats';

/** The engine's whole surface as one object, for callers that take it as a dependency. */
export const FormulaEngine = {
  evaluateFormula,
  cellInputValue,
  createSheetEvaluator,
  shiftFormulaReferences,
  parseCellRef,
  columnLetters,
  cellKey,
  functionNames: FUNCTION_NAMES,
} as const;
