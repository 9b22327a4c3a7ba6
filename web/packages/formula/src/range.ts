// A range argument: a rectangle of cells read row by row from its top-left corner.

import { rangeValue, type CellValue, type Value } from './values';

export class RangeArg {
  /**
   * @param rows, cols  the size, already clipped to the grid
   * @param read        a cell's stored value at (row offset, column offset)
   */
  constructor(
    readonly rows: number,
    readonly cols: number,
    private readonly read: (i: number, j: number) => CellValue,
  ) {}

  get size(): number {
    return this.rows * this.cols;
  }

  /** The cell at (row offset, column offset) as a range gives it: numeric texts become numbers. */
  at(i: number, j: number): Value {
    return rangeValue(this.read(i, j));
  }

  /** The k-th cell, counting row by row. */
  item(k: number): Value {
    return this.at(Math.floor(k / this.cols), k % this.cols);
  }

  first(): Value {
    return this.size > 0 ? this.at(0, 0) : null;
  }

  forEach(fn: (v: Value) => void): void {
    const { rows, cols, read } = this;
    for (let i = 0; i < rows; i++) for (let j = 0; j < cols; j++) fn(rangeValue(read(i, j)));
  }

  values(): Value[] {
    const out: Value[] = [];
    this.forEach((v) => out.push(v));
    return out;
  }
}
