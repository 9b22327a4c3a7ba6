import { currencySymbol, formatCompact, formatMoney, formatRupees, formatTotals, groupIndian, isUsableCurrency, totalsByCurrency, type MoneyOptions } from './money';

describe('formatMoney', () => {
  it.each<[unknown, string | null | undefined, MoneyOptions, string]>([
    [125000, 'INR', {}, '₹1,25,000.00'],
    [12345678.9, 'INR', {}, '₹1,23,45,678.90'],
    [125000, 'INR', { fractionDigits: 0 }, '₹1,25,000'],
    [2.5, 'INR', { fractionDigits: 0 }, '₹3'],
    [-2.5, 'INR', { fractionDigits: 0 }, '-₹3'],
    [1234.5, 'USD', {}, '$1,234.50'],
    // No currency, or a blank one, is INR (never US dollars).
    [100, null, {}, '₹100.00'],
    [100, undefined, {}, '₹100.00'],
    [100, '  ', {}, '₹100.00'],
    [100, ' inr ', {}, '₹100.00'],
    ['42', 'INR', {}, '₹42.00'],
    [null, 'INR', {}, '—'],
    [Number.NaN, 'INR', {}, '—'],
    ['abc', 'INR', { missing: '₹0' }, '₹0'],
    // Codes the formatter rejects, in both orders and bare.
    [1500, 'RUPEES', {}, 'RUPEES 1,500.00'],
    [1500, 'RUPEES', { rejected: 'code-last' }, '1,500.00 RUPEES'],
    [150000, 'Rs.', { rejected: 'code-last', fractionDigits: 0 }, '1,50,000 Rs.'],
    [1500, '12', { rejected: 'plain' }, '1,500.00'],
  ])('%s in %s (%j) reads %s', (amount, currency, options, text) => {
    expect(formatMoney(amount, currency, options)).toBe(text);
  });

  it('uses each currency\'s own fraction digits', () => {
    expect(formatMoney(1234, 'JPY')).not.toContain('.');
    expect(formatMoney(1234, 'KWD')).toMatch(/1,234\.000$/);
  });

  it('tells usable codes from rejected ones', () => {
    expect(isUsableCurrency('EUR')).toBe(true);
    expect(isUsableCurrency(null)).toBe(true);
    expect(isUsableCurrency('RUPEES')).toBe(false);
  });
});

describe('rupees and grouping', () => {
  it.each([
    [125000, '₹1,25,000'],
    [1250.4, '₹1,250'],
    [2.5, '₹3'],
    [-2.5, '-₹3'],
    [undefined, '₹0'],
    ['x', '₹0'],
  ])('formatRupees(%s) is %s', (amount, text) => {
    expect(formatRupees(amount)).toBe(text);
  });

  it('groups by the en-IN rules and finds the symbol for a salary band', () => {
    expect(groupIndian(1800000)).toBe('18,00,000');
    expect(groupIndian(1234.567, 2)).toBe('1,234.57');
    expect(`${currencySymbol('INR')} ${groupIndian(1800000)}+`).toBe('₹ 18,00,000+');
    expect(currencySymbol(undefined)).toBe('₹');
    expect(currencySymbol('NOPE!')).toBe('NOPE!');
  });
});

describe('compact labels', () => {
  it.each<[number, string | null | undefined, string]>([
    [950, undefined, '950'],
    [999, undefined, '999'],
    [1000, undefined, '1K'],
    [12500, undefined, '12.5K'],
    [99960, undefined, '1L'],
    [125000, undefined, '1.3L'],
    [125000, 'INR', '₹1.3L'],
    [125000, null, '₹1.3L'],
    [-125000, undefined, '-1.3L'],
    [20000000, undefined, '2Cr'],
    [123456789, 'USD', '$12.3Cr'],
    [0.25, undefined, '0.3'],
  ])('%s (%s) reads %s', (amount, currency, text) => {
    expect(formatCompact(amount, currency)).toBe(text);
  });
});

describe('totals', () => {
  it('never adds two currencies: one total per currency, in first-seen order', () => {
    const claims = [
      { amount: 1500, currency: 'INR' },
      { amount: 20, currency: 'USD' },
      { amount: 2000, currency: null },
      { amount: 'n/a', currency: 'USD' },
    ];
    const totals = totalsByCurrency(claims, (c) => c.amount, (c) => c.currency);
    expect(totals).toEqual([
      { currency: 'INR', amount: 3500 },
      { currency: 'USD', amount: 20 },
    ]);
    expect(formatTotals(totals, { fractionDigits: 0 })).toBe('₹3,500 + $20');
  });

  it('reads an empty total as zero rupees', () => {
    expect(formatTotals([], { fractionDigits: 0 })).toBe('₹0');
  });
});
