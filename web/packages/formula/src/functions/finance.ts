// Finance: PMT, FV and PV take a yearly rate and monthly periods; NPV and IRR the rate as given.

import { listOf, num, returned, type Arg, type FormulaFunction } from './args';

const optional = (a: Arg | undefined) => (a === undefined ? 0 : num(a));
const timing = (a: Arg | undefined) => (optional(a) !== 0 ? 1 : 0);
const numbers = (a: Arg | undefined) => listOf(a).filter((v): v is number => typeof v === 'number');

function presentValueAt(values: number[], rate: number, firstPower: number): number {
  let s = 0;
  for (let k = 0; k < values.length; k++) s += values[k]! / (1 + rate) ** (k + firstPower);
  return s;
}

export const financeFunctions: Record<string, FormulaFunction> = {
  PMT: (args) => {
    const r = num(args[0]) / 12;
    const n = num(args[1]);
    const pv = num(args[2]);
    const fv = optional(args[3]);
    const type = timing(args[4]);
    if (r === 0) return -(pv + fv) / n;
    const g = (1 + r) ** n;
    return (-(pv * g + fv) * r) / ((1 + r * type) * (g - 1));
  },
  FV: (args) => {
    const r = num(args[0]) / 12;
    const n = num(args[1]);
    const pmt = num(args[2]);
    const pv = optional(args[3]);
    const type = timing(args[4]);
    if (r === 0) return -(pv + pmt * n);
    const g = (1 + r) ** n;
    return -(pv * g + (pmt * (1 + r * type) * (g - 1)) / r);
  },
  PV: (args) => {
    const r = num(args[0]) / 12;
    const n = num(args[1]);
    const pmt = num(args[2]);
    const fv = optional(args[3]);
    const type = timing(args[4]);
    if (r === 0) return -(fv + pmt * n);
    const g = (1 + r) ** n;
    return -(fv + (pmt * (1 + r * type) * (g - 1)) / r) / g;
  },
  NPV: (args) => presentValueAt(numbers(args[1]), num(args[0]), 1),
  IRR: (args) => {
    const values = numbers(args[0]);
    if (values.length < 2) return returned('#NUM!');
    const f = (t: number) => presentValueAt(values, t, 0);
    let low = -0.99;
    let high = 10;
    for (let i = 0; i < 100; i++) {
      const mid = (low + high) / 2;
      const fm = f(mid);
      if (Math.abs(fm) < 1e-7) return mid;
      if (Math.sign(f(low)) === Math.sign(fm)) low = mid;
      else high = mid;
    }
    return returned('#NUM!');
  },
};
