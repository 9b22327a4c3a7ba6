// The sheet every function-family test reads, and a check that treats numbers as close enough.

import { expect } from 'vitest';
import { sheetFixture } from '../sheet_fixture';

export const library = sheetFixture({
  // A1:A5 numbers; B1:B3 a number, a formula's text "2" and an empty cell
  A1: '1', A2: '2', A3: '3', A4: '4', A5: '5',
  B1: '1', B2: '=LEFT("25", 1)',
  // C1:C4 texts; D1:D3 an error text among numbers
  C1: 'apple', C2: 'Banana', C3: 'cherry', C4: 'apricot',
  D1: '#oops', D2: '4', D3: '6',
  // E1:E4 sorted downward, F1:F4 upward
  E1: '10', E2: '8', E3: '6', E4: '4',
  F1: '1', F2: '3', F3: '7', F4: '9',
  // G1:H4 a lookup table with a blank row below (G5:H6 empty); A10:C11 a horizontal one
  G1: '1', G2: '2', G3: '3', G4: '5', H1: 'one', H2: 'two', H3: 'three', H4: 'five',
  A10: '1', B10: '2', C10: '3', A11: 'x', B11: 'y', C11: 'z',
  // J1 Monday 2024-01-01, J2 Friday 2024-01-05, J3 a holiday on Tuesday 2024-01-02, J4 as a text
  J1: '45292', J2: '45296', J3: '45293', J4: '2024-01-03',
  // K1:K4 criteria candidates, L1:L4 sums, M1:M4 labels
  K1: '5', K2: '6', K3: 'five', L1: '10', L2: '20', L3: '30', L4: '40', M1: 'a', M2: 'b', M3: 'a', M4: 'b',
  // N1:N3 cash flows
  N1: '-100', N2: '60', N3: '60',
  O1: '3', O2: '5',
});

export function expectValue(actual: number | string, want: number | string): void {
  if (typeof want === 'number' && !Number.isInteger(want)) expect(actual).toBeCloseTo(want, 6);
  else expect(actual).toBe(want);
}

export const evaluates = (formula: string, want: number | string) => expectValue(library.formula(formula), want);
