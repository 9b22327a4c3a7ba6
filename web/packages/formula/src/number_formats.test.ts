import { describe, expect, it } from 'vitest';
import { formatCellValue, NumberFormatCatalogue, numberFormatFromXlsx, xlsxNumberFormat } from './index';

describe('formatCellValue', () => {
  // Per code: a positive number, a negative number, zero, a numeric text and a plain text.
  it.each<[string, string, string, string, string]>([
    ['general', '1234.5', '-0.25', '0', ' 12 '],
    ['number', '1,234.50', '-0.25', '0.00', '12.00'],
    ['number0', '1,235', '-0', '0', '12'],
    ['currency', '₹1,234.50', '-₹0.25', '₹0.00', '₹12.00'],
    ['currency_usd', '$1,234.50', '-$0.25', '$0.00', '$12.00'],
    ['accounting', '₹1,234.50', '(₹0.25)', '₹0.00', '₹12.00'],
    ['percent', '123,450.00%', '-25.00%', '0.00%', '1,200.00%'],
    ['percent0', '123,450%', '-25%', '0%', '1,200%'],
    ['date', '18/05/1903', '29/12/1899', '30/12/1899', '11/01/1900'],
    ['time', '12:00:00', '18:00:00', '00:00:00', '00:00:00'],
    ['datetime', '18/05/1903 12:00:00', '29/12/1899 18:00:00', '30/12/1899 00:00:00', '11/01/1900 00:00:00'],
    ['scientific', '1.23E+03', '-2.50E-01', '0.00E+00', '1.20E+01'],
    ['fraction', '1234 1/2', '-1/4', '0', '12'],
    ['text', '1234.5', '-0.25', '0', ' 12 '],
    ['no-such-code', '1234.5', '-0.25', '0', ' 12 '],
  ])('%s shows 1234.5, -0.25, 0 and " 12 " as %s, %s, %s, %s', (code, positive, negative, zero, numericText) => {
    expect(formatCellValue(1234.5, code, 'en-US')).toBe(positive);
    expect(formatCellValue(-0.25, code, 'en-US')).toBe(negative);
    expect(formatCellValue(0, code, 'en-US')).toBe(zero);
    expect(formatCellValue(' 12 ', code, 'en-US')).toBe(numericText);
  });

  it.each(NumberFormatCatalogue.map((f) => f.code))('%s shows texts and error codes unchanged', (code) => {
    expect(formatCellValue('abc', code)).toBe('abc');
    expect(formatCellValue('#DIV/0!', code)).toBe('#DIV/0!');
    expect(formatCellValue(null, code)).toBe('');
  });

  it.each<[number, string, string]>([
    [1234567.8, 'currency', '₹12,34,567.80'],
    [-5, 'accounting', '(₹5.00)'],
    [45292.75, 'datetime', '01/01/2024 18:00:00'],
    [45292.9999999, 'datetime', '02/01/2024 00:00:00'],
    [0.5, 'time', '12:00:00'],
    [-0.25, 'time', '18:00:00'],
    [0.9999999, 'time', '00:00:00'],
    [12345, 'scientific', '1.23E+04'],
    [0.000123, 'scientific', '1.23E-04'],
    [1e100, 'scientific', '1.00E+100'],
    [0.25, 'fraction', '1/4'],
    [1.5, 'fraction', '1 1/2'],
    [2.99999, 'fraction', '3'],
    [-0.3333, 'fraction', '-1/3'],
    [0.00005, 'fraction', '0'],
    [-0.00005, 'fraction', '0'],
    [2.375, 'fraction', '2 3/8'],
    [-2.3333, 'fraction', '-2 1/3'],
    [0.97, 'fraction', '1'],
    [1e20, 'date', '100000000000000000000'],
  ])('%d as %s shows %s', (value, code, want) => expect(formatCellValue(value, code)).toBe(want));
});

describe('.xlsx format texts', () => {
  it.each(NumberFormatCatalogue.filter((f) => f.code !== 'general' && f.code !== 'accounting').map((f) => f.code))(
    '%s maps to its format text and back',
    (code) => expect(numberFormatFromXlsx(xlsxNumberFormat(code))).toBe(code),
  );

  it('writes General as no format, and accounting with four sections', () => {
    expect(xlsxNumberFormat('general')).toBeUndefined();
    expect(xlsxNumberFormat('nonsense')).toBeUndefined();
    expect(xlsxNumberFormat('currency')).toBe('"₹"#,##0.00');
    expect(xlsxNumberFormat('accounting')!.split(';')).toHaveLength(4);
    expect(numberFormatFromXlsx(xlsxNumberFormat('accounting'))).toBe('currency');
  });

  it.each<[string | undefined, string | undefined]>([
    ['0.00%', 'percent'],
    ['0%', 'percent0'],
    ['#,##0.00 €', 'currency'],
    ['£#,##0', 'currency'],
    ['"$"#,##0.00 €', 'currency_usd'],
    ['[$-409]#,##0.00', 'number'],
    ['[$€-407]#,##0', 'currency'],
    ['[$$-409]#,##0.00', 'currency_usd'],
    ['dd/mm/yyyy hh:mm', 'datetime'],
    ['m/d/yyyy h:mm', 'datetime'],
    ['yyyy-mm-dd', 'date'],
    ['mmm d', 'date'],
    ['h:mm AM/PM', 'time'],
    ['[h]:mm:ss', 'time'],
    ['mm:ss', 'time'],
    ['0.00E+00', 'scientific'],
    ['##0.0e-0', 'scientific'],
    ['# ??/??', 'fraction'],
    [' @ ', 'text'],
    ['0.0', 'number'],
    ['#,##0.00;(#,##0.00)', 'number'],
    ['0', 'number0'],
    ['#,##0', 'number0'],
    ['[Red]#,##0', 'number0'],
    ['[Blue]0.00;[Red]-0.00', 'number'],
    ['"Total: "0', 'number0'],
    ['\\d0', 'number0'],
    ['General', undefined],
    ['', undefined],
    [undefined, undefined],
    ['"text only"', undefined],
  ])('%j imports as %s', (format, want) => expect(numberFormatFromXlsx(format)).toBe(want));
});
