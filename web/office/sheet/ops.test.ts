import { blockSource, conditionalLook, fillTarget, listOptions, parseClipboardText, seriesFill, sortedRowOrder } from './ops';
import type { CfRule } from './model';

describe('series fill', () => {
  it.each([
    [['1', '3'], 3, true, ['5', '7', '9']],
    [['1', '3'], 2, false, ['-1', '-3']],
    [['0.1', '0.2'], 2, true, ['0.3', '0.4']],
    [['7'], 2, true, ['8', '9']],
    [['Item 1'], 2, true, ['Item 2', 'Item 3']],
    [['Item 09'], 1, true, ['Item 10']],
    [['a', 'b'], 3, true, ['a', 'b', 'a']],
    [['=A1'], 2, true, ['=A2', '=A3']],
    [['=A5'], 2, false, ['=A4', '=A3']],
    [['', ''], 2, true, ['', '']],
  ])('%j filled by %i (forwards %s) gives %j', (source, count, forwards, expected) => {
    expect(seriesFill(source, count, forwards)).toEqual(expected);
  });
});

describe('fill target', () => {
  const src = { r1: 0, c1: 0, r2: 1, c2: 1 };
  it('goes the way the pointer is further off, capped by the source width and the grid', () => {
    expect(fillTarget(src, 1, 1, 100, 10)).toBeNull();
    expect(fillTarget(src, 5, 1, 100, 10)).toEqual({ dir: 'down', range: { r1: 2, c1: 0, r2: 5, c2: 1 } });
    expect(fillTarget(src, 1, 6, 100, 10)).toEqual({ dir: 'right', range: { r1: 0, c1: 2, r2: 1, c2: 6 } });
    expect(fillTarget(src, 500, 0, 100, 10)!.range.r2).toBe(99);
    expect(fillTarget(src, 5, 2, 100, 10)!.dir).toBe('block');
    expect(fillTarget({ r1: 0, c1: 0, r2: 0, c2: 255 }, 9999, 0, 10_000, 256)!.range.r2).toBe(128);
  });

  it('off to both sides fills the spanned block, shrunk to the cap, and repeats the source by position', () => {
    expect(fillTarget(src, 4, 5, 100, 10)).toEqual({ dir: 'block', range: { r1: 0, c1: 0, r2: 4, c2: 5 } });
    expect(fillTarget({ r1: 5, c1: 5, r2: 5, c2: 5 }, 0, 0, 100, 10)).toEqual({ dir: 'block', range: { r1: 0, c1: 0, r2: 5, c2: 5 } });
    const big = fillTarget({ r1: 0, c1: 0, r2: 0, c2: 0 }, 9999, 255, 10_000, 256, 1000)!.range;
    expect((big.r2 + 1) * (big.c2 + 1)).toBeLessThanOrEqual(1001);
    expect(big.r2).toBeGreaterThan(0);
    expect(blockSource(src, 4, 5)).toEqual({ r: 0, c: 1 });
    expect(blockSource({ r1: 5, c1: 5, r2: 6, c2: 6 }, 2, 3)).toEqual({ r: 6, c: 5 });
  });
});

describe('conditional looks', () => {
  const rule = (kind: CfRule['kind'], extra: Partial<CfRule> = {}): CfRule => ({ id: kind, kind, r1: 0, c1: 0, r2: 9, c2: 0, ...extra });
  const extent = () => ({ min: 0, max: 10 });
  it.each([
    [[rule('gt', { v1: 5 })], 6, { bg: '#fecaca' }],
    [[rule('gt', { v1: 5 })], 5, {}],
    [[rule('lt')], -1, { bg: '#bfdbfe' }],
    [[rule('between', { v1: 1, v2: 3 })], 3, { bg: '#ddd6fe' }],
    [[rule('gt', { v1: 0 }), rule('eq', { v1: 4 })], 4, { bg: '#fde68a' }],
    [[rule('dataBar')], 5, { bar: { width: 0.5, color: '#6366f1' } }],
    [[rule('colorScale')], 10, { bg: 'rgb(74, 222, 128)' }],
    [[rule('colorScale', { color: 'red', color2: '#ffffff' })], 0, { bg: 'rgb(200, 200, 200)' }],
  ])('%j on %d gives %j', (rules, value, look) => {
    expect(conditionalLook(rules, 0, 0, value, extent)).toEqual(look);
  });
});

it('sorts 10, 9, 2 as 2, 9, 10 with empty first and ties kept in order', () => {
  const shown: Record<number, string> = { 1: '10', 2: '9', 3: '2', 4: '', 5: '9' };
  expect(sortedRowOrder([1, 2, 3, 4, 5], (r) => shown[r]!)).toEqual([4, 3, 2, 5, 1]);
});

it('splits clipboard text at line breaks and tabs, dropping one trailing empty row', () => {
  expect(parseClipboardText('a\tb\r\nc\td\r\n')).toEqual([['a', 'b'], ['c', 'd']]);
});

it('list options come from a range or from commas', () => {
  expect(listOptions('A1:A3', () => ['x', '', 'x', 'y'])).toEqual(['x', 'y']);
  expect(listOptions(' a, ,b ', () => undefined)).toEqual(['a', 'b']);
});
