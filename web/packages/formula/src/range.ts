// A range argument: a rectangle of cells read row by row from its top-left corner.

import { rangeValue, type CellValue, type Value } from './values';

export class RangeArg {
  /**
   * @param rows, cols  the size, already clipped to the grid
   * @param read        a cell's stored value at (row offset, column offset)
   * @param columnSum   when given, the sum of the numbers of a one-column range, added in row order
   * @param store       when given, keeps what `remember` builds for as long as the cells stay unchanged
   */
  constructor(
    readonly rows: number,
    readonly cols: number,
    private readonly read: (i: number, j: number) => CellValue,
    private readonly columnSum?: () => number,
    private readonly store?: (purpose: string, build: () => unknown) => unknown,
  ) {}

  /** Something worked out from the cells (an index), built once per range and purpose when it can be kept. */
  remember<T>(purpose: string, build: () => T): T {
    return this.store ? (this.store(purpose, build) as T) : build();
  }

  /** The sum of the numbers among the cells, added row by row from the top-left corner. */
  sumNumbers(): number {
    if (this.columnSum && this.cols === 1) return this.columnSum();
    return this.remember('SUM', () => {
      let s = 0;
      this.forEach((v) => {
        if (typeof v === 'number') s += v;
      });
      return s;
    });
  }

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
