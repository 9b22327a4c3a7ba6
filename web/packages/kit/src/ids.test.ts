import {
  approvalRequestId,
  benefitClaimId,
  displayYear,
  enrolmentId,
  expenseClaimId,
  hash31,
  loanId,
  ownExpenseClaimId,
  policySignatureId,
  requisitionId,
  safeFileName,
  tintIndex,
  travelRequestId,
} from './ids';
import { DEVICE_ZONES, inDeviceZone } from './test/zones';

const CREATED = '2026-02-10T10:00:00Z';

describe('display ids', () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2027-06-01T12:00:00Z'));
  });
  afterEach(() => vi.useRealTimers());

  it.each<[() => string, string]>([
    [() => expenseClaimId({ id: 'ab-1', createdAt: CREATED }), 'EXP-2026-AB1'],
    [() => expenseClaimId({ id: 'x', createdAt: CREATED }), 'EXP-2026-00X'],
    [() => expenseClaimId({ id: 'c9f-7c1e' }), 'EXP-2027-C1E'],
    [() => loanId({ id: 'q-1', createdAt: CREATED }), 'LN-2026-0Q1'],
    [() => requisitionId({ id: 'a', createdAt: CREATED }), 'REQ-2026-00A'],
    [() => travelRequestId({ id: 'a-b', createdAt: CREATED }), 'TRV-2026-AB'],
    [() => travelRequestId({ id: 'abc-def', createdAt: 'garbage' }), 'TRV-2027-DEF'],
    [() => approvalRequestId({ id: 'x-7f3c', createdAt: CREATED }), 'APR-2026-7F3C'],
    [() => benefitClaimId({ id: 'ab12…9f3a', createdAt: '2026-03-04T08:00:00Z' }), 'CLM-2026-9F3A'],
    [() => enrolmentId({ id: 'enr_00a7c19ab' }), 'ENR-7C19AB'],
    [() => ownExpenseClaimId({ id: 'zz…7c1', expenseDate: '2025-12-30', createdAt: '2026-01-02T09:00:00Z' }), 'EXP-2025-7C1'],
  ])('display id %#', (shown, expected) => {
    expect(shown()).toBe(expected);
  });

  it('names the signature of a signed policy by its written date', () => {
    expect(policySignatureId('2025-03-14T23:30:00Z', '3f2a-77b1')).toBe('POL-SGN-20250314-3F2A');
    expect(policySignatureId('2025-03-14', 'a-b-c-d-e')).toBe('POL-SGN-20250314-ABCD');
    expect(policySignatureId('2025-03-14', null)).toBe('—');
  });
});

describe.each(DEVICE_ZONES)('the year of a display id on a device in %s', (device) => {
  inDeviceZone(device);

  it('reads a calendar date\'s own year and an instant\'s year on the device clock', () => {
    expect(displayYear('2026-01-01')).toBe('2026');
    const late = displayYear('2025-12-31T20:00:00Z');
    expect(late).toBe(device === 'Asia/Kolkata' ? '2026' : '2025');
    expect(approvalRequestId({ id: 'abcd', createdAt: '2025-12-31T12:00:00Z' })).toMatch(/^APR-2025-/);
  });
});

describe('the ×31 hash', () => {
  // Reference: the same recurrence in exact integers, wrapped to a signed 32-bit value at the end.
  const reference = (text: string) => {
    let h = 0n;
    for (const ch of text) for (let i = 0; i < ch.length; i++) h = h * 31n + BigInt(ch.charCodeAt(i));
    return Number(BigInt.asIntN(32, h));
  };

  it.each(['', 'a', 'general', 'Compliance', 'Information Security & Acceptable Use — 2026 edition', '😀 emoji'])('hashes %j in 32 bits', (text) => {
    const h = hash31(text);
    expect(h).toBe(reference(text));
    expect(h).toBeGreaterThanOrEqual(-(2 ** 31));
    expect(h).toBeLessThan(2 ** 31);
  });

  it('picks one of five tints, the empty category as "general"', () => {
    expect(hash31('general')).toBe(-80148248);
    expect(tintIndex('')).toBe(tintIndex('general'));
    expect(tintIndex('general')).toBe(3);
    for (const c of ['HR', 'Security', 'IT', 'x'.repeat(200)]) expect(tintIndex(c)).toBeGreaterThanOrEqual(0);
  });
});

describe('file names', () => {
  it.each([
    ['October 2026', 'csv', {}, 'October_2026.csv'],
    ['Oct/Nov #2 run', 'csv', {}, 'Oct_Nov_2_run.csv'],
    ['October 2026', 'pdf', { replacement: '-', lowerCase: true }, 'october-2026.pdf'],
    ['../../etc/passwd', 'csv', {}, '_etc_passwd.csv'],
    ['   ', 'csv', {}, 'export.csv'],
    [null, '.pdf', { fallback: 'payslip' }, 'payslip.pdf'],
  ] as const)('%j → %s', (label, ext, options, name) => {
    expect(safeFileName(label, ext, options)).toBe(name);
  });
});
