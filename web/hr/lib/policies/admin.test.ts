import { describe, expect, it } from 'vitest';
import {
  assignmentsCsv, auditLog, canPublish, categoryTint, countAssignments, createBody, daysUntil, detailRing, figuresOf, fileSize, filterPolicies, NO_POLICY_FILTERS,
  policiesCsv, policyCounters, policyDescription, reminderAge, signedFileName, transactionId, upcomingDeadlines, workflowAction, type Policy, type PolicyAssignment,
} from './admin';

const policy = (over: Partial<Policy> = {}): Policy => ({ id: 'p1', title: 'Code of Conduct', category: 'Compliance', status: 'published', audience: 'all', versions: [{ id: 'v1', version: 1, body: 'Be kind' }], ...over });
const assignment = (status: string, over: Partial<PolicyAssignment> = {}): PolicyAssignment => ({
  id: `a-${status}-${Math.random()}`, status, policy: { id: 'p1', title: 'Code of Conduct' }, employee: { id: 'e1', firstName: 'Ann', lastName: 'Lee' }, ...over,
});

describe('counting assignments', () => {
  it('leaves withdrawn ones out, counts signed and completed as signed, the rest but overdue pending', () => {
    const list = ['signed', 'completed', 'overdue', 'pending', 'awaiting_signature', 'revoked', 'withdrawn'].map((s) => assignment(s));
    expect(countAssignments(list)).toEqual({ total: 5, signed: 2, overdue: 1, pending: 2 });
    expect(policyCounters([policy(), policy({ id: 'p2', status: 'draft' })], list)).toMatchObject({ policies: 2, live: 1, assignments: 7, signedShare: 40, pendingShare: 40, overdueShare: 20 });
  });

  it('a policy whose assignments are all revoked has no compliance, but its detail ring counts them in the whole', () => {
    const list = [assignment('revoked'), assignment('revoked')];
    expect(figuresOf(policy(), list)).toEqual({ counts: { total: 0, signed: 0, overdue: 0, pending: 0 }, compliance: null });
    expect(detailRing([...list, assignment('signed')])).toMatchObject({ all: 3, signed: 1, percent: 33 });
    expect(policyCounters([], [])).toMatchObject({ signedShare: 0, overdueShare: 0 });
  });
});

describe('days until a date in the organisation zone', () => {
  const now = Date.parse('2026-03-05T20:30:00Z');
  it.each([
    ['UTC', '2026-03-06', 1],
    ['UTC', '2026-03-04T10:00:00Z', -1],
    ['Asia/Kolkata', '2026-03-06', 0], // already the 6th in Kolkata
    ['America/New_York', '2026-03-05', 0],
  ])('%s: %s', (zone, date, days) => {
    expect(daysUntil(date, zone, now)).toBe(days);
  });
});

describe('ids and file names', () => {
  it.each([
    [{ signedAt: '2025-03-14T09:00:00Z', signatures: [{ id: 'other', policyVersionId: 'v0' }, { id: '3f-2a9b', policyVersionId: 'v1' }] }, 'POL-SGN-20250314-3F2A'],
    [{ signedAt: null, signatures: [{ id: 'abcd1234', signedAt: '2025-01-02T00:00:00Z' }] }, 'POL-SGN-20250102-ABCD'],
    [{ signatures: [] }, '—'],
  ])('transaction id %#', (over, id) => {
    expect(transactionId(assignment('signed', { policyVersionId: 'v1', ...over }))).toBe(id);
  });

  it.each([
    ['Leave & Travel / 2025', 'v9', [{ id: 'v1', version: 1 }], 'Leave_Travel_2025_v1_Signed.pdf'],
    ['  IT: Devices!', 'gone', [{ id: 'v3', version: 3 }], 'IT_Devices_v3_Signed.pdf'],
    ['Plain', 'gone', [], 'Plain_v1_Signed.pdf'],
  ])('signed file of "%s"', (title, versionId, versions, name) => {
    const a = assignment('signed', { policyVersionId: versionId, policy: { id: 'p', title, versions } });
    expect(signedFileName(versionId === 'v9' ? { ...a, policyVersionId: 'v1' } : a)).toBe(name);
  });

  it('hashes categories past 32 bits and the empty one as "general"', () => {
    // A long category overflows 32 bits; the tint is |h| mod 5 of the wrapped value.
    expect(categoryTint('Information Security and Acceptable Use')).toBe(Math.abs(wrapHash('Information Security and Acceptable Use')) % 5);
    expect(categoryTint('')).toBe(categoryTint('general'));
    expect(categoryTint(null)).toBe(categoryTint('general'));
  });
});

function wrapHash(text: string): number {
  let h = 0n;
  for (const ch of text) h = BigInt.asIntN(32, h * 31n + BigInt(ch.charCodeAt(0)));
  return Number(h);
}

describe('the list', () => {
  it('filters by search over title and category, category, audience, status and assigned date', () => {
    const now = Date.parse('2026-03-10T00:00:00Z');
    const ps = [policy(), policy({ id: 'p2', title: 'Travel', category: 'Finance', audience: 'department', status: 'draft' })];
    const as = [assignment('pending', { policy: { id: 'p2', title: 'Travel' }, assignedAt: '2026-03-05T00:00:00Z' }), assignment('pending', { assignedAt: '2025-01-01T00:00:00Z' })];
    const ids = (f: Partial<typeof NO_POLICY_FILTERS>) => filterPolicies(ps, as, { ...NO_POLICY_FILTERS, ...f }, now).map((p) => p.id);
    expect(ids({ search: 'compl' })).toEqual(['p1']);
    expect(ids({ category: 'Finance' })).toEqual(['p2']);
    expect(ids({ audience: 'all' })).toEqual(['p1']);
    expect(ids({ status: 'draft' })).toEqual(['p2']);
    expect(ids({ assignedWithin: 7 })).toEqual(['p2']);
    expect(ids({})).toEqual(['p1', 'p2']);
  });

  it('exports quoted values with CRLF rows', () => {
    const text = policiesCsv([policy({ title: 'Say "hi", please', signatureDueDate: '2026-04-01' })], [assignment('signed'), assignment('pending')], () => 'All Employees');
    expect(text).toBe(
      '"Policy","Category","Version","Audience","Status","Due Date","Assigned","Signed","Compliance %"\r\n' +
        '"Say ""hi"", please","Compliance","v1","All Employees","published","2026-04-01","2","1","50"',
    );
    expect(policiesCsv([policy({ category: null })], [], () => 'x').split('\r\n')[1]).toBe('"Code of Conduct","","v1","x","published","","0","0",""');
  });

  it('exports a policy’s assignments under its own file name', () => {
    const out = assignmentsCsv(policy({ title: 'Leave & Travel' }), [assignment('pending', { employee: { id: 'e-77', firstName: 'Bo' } })]);
    expect(out.name).toBe('Leave_Travel_assignments.csv');
    expect(out.text.split('\r\n')[1]).toBe('"Bo","e-77","","pending","","","",""');
  });

  it('lists the earliest open due date per policy from today on, soonest first', () => {
    const now = Date.parse('2026-03-10T12:00:00Z');
    const ps = [policy(), policy({ id: 'p2' })];
    const as = [
      assignment('pending', { dueDate: '2026-03-20' }),
      assignment('overdue', { dueDate: '2026-03-12' }),
      assignment('signed', { dueDate: '2026-03-11' }),
      assignment('pending', { dueDate: '2026-03-09' }),
      assignment('pending', { policy: { id: 'p2', title: 'x' }, dueDate: '2026-03-10' }),
    ];
    expect(upcomingDeadlines(ps, as, 'UTC', now).map((d) => [d.policy.id, d.dueDate, d.pending])).toEqual([['p2', '2026-03-10', 1], ['p1', '2026-03-12', 2]]);
  });
});

describe('the detail', () => {
  it('describes a policy by its first line, cut to 90 characters, else by its category', () => {
    expect(policyDescription(policy({ versions: [{ id: 'v', version: 1, body: `<h2></h2><p>${'x'.repeat(95)}</p>` }] }))).toBe(`${'x'.repeat(90)}…`);
    expect(policyDescription(policy({ versions: [] }))).toBe('Compliance policy');
    expect(policyDescription(policy({ category: null, versions: [] }))).toBe('General policy');
  });

  it('writes the audit newest first, acknowledgement only while unsigned, at most 30', () => {
    const a = assignment('signed', { assignedAt: '2026-01-01T00:00:00Z', firstViewedAt: '2026-01-02T00:00:00Z', acknowledgedAt: '2026-01-03T00:00:00Z', signedAt: '2026-01-04T00:00:00Z', lastReminderAt: '2026-01-01T12:00:00Z' });
    expect(auditLog([a]).map((e) => e.text)).toEqual(['Ann Lee signed the policy', 'Ann Lee opened the policy', 'Reminder sent to Ann Lee', 'Ann Lee was assigned the policy']);
    expect(auditLog(Array.from({ length: 20 }, () => a))).toHaveLength(30);
  });

  it.each([
    [30_000, 'just now'], [5 * 60_000, '5 min ago'], [60 * 60_000, '1 hr ago'], [3 * 3_600_000, '3 hrs ago'], [25 * 3_600_000, '1 day ago'], [50 * 3_600_000, '2 days ago'],
  ])('last reminder %i ms ago', (ago, text) => {
    const now = Date.parse('2026-03-10T12:00:00Z');
    expect(reminderAge(new Date(now - ago).toISOString(), now)).toBe(text);
  });

  it.each([[512, '512 B'], [2048, '2 KB'], [1_048_576, '1.0 MB'], [3_500_000, '3.3 MB']])('size %i', (bytes, text) => {
    expect(fileSize(bytes)).toBe(text);
  });

  it.each([['draft', 'review', 'Submit for review'], ['review', 'published', 'Publish'], ['published', 'archived', 'Archive']])('%s moves to %s', (from, next, label) => {
    expect(workflowAction(from)).toEqual({ next, label });
  });
  it('an archived policy has no next step', () => expect(workflowAction('archived')).toBeNull());
});

describe('creating', () => {
  const form = { title: 'T', category: 'HR', dueDate: '2026-04-01', audience: 'all', departmentId: '', employeeIds: [] as string[] };
  it.each([
    [{}, true],
    [{ title: '  ' }, false],
    [{ dueDate: '' }, false],
    [{ audience: 'department' }, false],
    [{ audience: 'department', departmentId: 'd1' }, true],
    [{ audience: 'assigned' }, false],
    [{ audience: 'assigned', employeeIds: ['e1'] }, true],
  ])('publish allowed for %o: %s', (over, ok) => {
    expect(canPublish({ ...form, ...over })).toBe(ok);
  });

  it('trims texts and leaves blank ones out', () => {
    expect(createBody({ title: ' T ', category: ' ', body: '', acknowledgementText: '  ', audience: 'assigned', departmentId: 'd1', effectiveDate: '2026-03-01', dueDate: '' })).toEqual({ title: 'T', audience: 'assigned', effectiveDate: '2026-03-01' });
  });
});
