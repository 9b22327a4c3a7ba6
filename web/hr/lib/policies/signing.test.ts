import { describe, expect, it } from 'vitest';
import type { PolicyAssignment } from './admin';
import {
  bannerOf, bannerTitle, canSign, currentPageAt, daysRemaining, deadlineLine, filterSigning, inSection, ownPublished, pageScale, scanVerdict, signingStatusLabel, SCAN_TEXT,
} from './signing';

const NOW = Date.parse('2026-03-10T12:00:00Z');
const a = (over: Partial<PolicyAssignment> = {}): PolicyAssignment => ({
  id: 'a1', status: 'pending', policyVersionId: 'v1', employee: { id: 'e1' }, dueDate: '2026-03-20', assignedAt: '2026-03-01T00:00:00Z',
  policy: { id: 'p1', title: 'Travel', category: 'Travel', status: 'published', versions: [{ id: 'v1', version: 2, published: true, body: '<p>Fly</p>' }] },
  ...over,
});

describe('an assignment on the signing screen', () => {
  it.each([
    ['signed', a({ status: 'signed' }), 'Signed', '—'],
    ['past its date', a({ dueDate: '2026-03-09' }), 'Overdue', 'Overdue'],
    ['revoked', a({ status: 'revoked' }), 'Revoked', '—'],
    ['of an archived policy', a({ policy: { id: 'p1', title: 'T', status: 'archived', versions: [] } }), 'Withdrawn', '—'],
    ['acknowledged', a({ acknowledgedAt: '2026-03-02T00:00:00Z' }), 'Pending Signature', '10 days'],
    ['viewed', a({ firstViewedAt: '2026-03-02T00:00:00Z', dueDate: '2026-03-10' }), 'Viewed', 'Due today'],
    ['new without a date', a({ dueDate: null }), 'Action Required', 'Not set'],
  ])('%s', (_name, x, label, days) => {
    expect(signingStatusLabel(x, 'UTC', NOW)).toBe(label);
    expect(daysRemaining(x, 'UTC', NOW).text).toBe(days);
  });

  it('counts days in the organisation day: late evening in New York is still the 9th', () => {
    const evening = Date.parse('2026-03-10T02:00:00Z');
    expect(daysRemaining(a({ dueDate: '2026-03-10' }), 'America/New_York', evening).text).toBe('1 days');
    expect(deadlineLine(a({ dueDate: '2026-03-07' }), 'UTC', NOW)).toBe('3 days overdue');
    expect(deadlineLine(a({ dueDate: null }), 'UTC', NOW)).toBe('HR must set a signature deadline');
  });

  it('lists only the own assignments of published versions', () => {
    const unpublished = a({ id: 'a2', policyVersionId: 'v9', policy: { id: 'p1', title: 'T', versions: [{ id: 'v9', version: 1, published: false }] } });
    const other = a({ id: 'a3', employee: { id: 'e2' } });
    expect(ownPublished([a(), unpublished, other], 'e1').map((x) => x.id)).toEqual(['a1']);
    expect(ownPublished([a()], null)).toEqual([]);
  });

  it('sections, the banner and the filter', () => {
    const list = [a({ id: 'late', dueDate: '2026-03-09' }), a({ id: 'none', dueDate: null }), a({ id: 'done', status: 'signed' }), a({ id: 'soon', dueDate: '2026-03-12', assignedAt: '2026-03-05' })];
    expect(list.filter((x) => inSection(x, 'overdue', 'UTC', NOW)).map((x) => x.id)).toEqual(['late']);
    expect(list.filter((x) => inSection(x, 'done', 'UTC', NOW)).map((x) => x.id)).toEqual(['done']);
    expect(bannerOf(list)).toMatchObject({ first: { id: 'late' }, count: 3 });
    expect(bannerTitle(1)).toBe('Action Required: 1 policy awaits your signature');
    expect(filterSigning(list, { search: '', category: '', nearestFirst: true }).map((x) => x.id)).toEqual(['late', 'soon', 'done', 'none']);
    expect(filterSigning(list, { search: '', category: '', nearestFirst: false })[0]!.id).toBe('soon');
    expect(filterSigning(list, { search: 'TRAV', category: 'General', nearestFirst: false })).toEqual([]);
  });
});

describe('signing', () => {
  const ready = { busy: false, ticked: true, signature: { method: 'draw' as const, signerName: 'Mike', file: new File(['x'], 's.png') }, allPagesDrawn: true };
  it.each([
    ['ready', a(), ready, true],
    ['busy', a(), { ...ready, busy: true }, false],
    ['not ticked', a(), { ...ready, ticked: false }, false],
    ['a blank name', a(), { ...ready, signature: { ...ready.signature, signerName: ' ' } }, false],
    ['a drawn signature without a file', a(), { ...ready, signature: { ...ready.signature, file: null } }, false],
    ['a typed signature without a file', a(), { ...ready, signature: { method: 'type' as const, signerName: 'Mike', file: null } }, true],
    ['pages not all drawn', a(), { ...ready, allPagesDrawn: false }, false],
    ['no due date', a({ dueDate: null }), ready, false],
  ])('%s', (_name, x, state, ok) => expect(canSign(x, state)).toBe(ok));

  it.each([
    [{ status: 'quarantined' }, { stop: SCAN_TEXT.failed }],
    [{ status: 'failed' }, { stop: SCAN_TEXT.failed }],
    [{ status: 'processed', metadata: { scan: { status: 'infected' } } }, { stop: SCAN_TEXT.unclean }],
    [{ status: 'processed', metadata: {} }, { stop: SCAN_TEXT.unclean }],
    [{ status: 'processed', metadata: { scan: { status: 'clean' } } }, 'clean'],
    [{ status: 'pending' }, 'again'],
  ])('the scan of %j', (file, verdict) => expect(scanVerdict(file)).toEqual(verdict));
});

describe('the PDF viewer', () => {
  it('fits the page to the container and caps the canvas at 16 million pixels', () => {
    expect(pageScale(660, 612, 792, 1, 1).scale).toBeCloseTo(1);
    // A huge page at a high zoom: the cap wins, with the ratio limited to 2.
    const { scale, ratio } = pageScale(2048, 612, 792, 2.5, 3);
    expect(ratio).toBe(2);
    expect(scale).toBeCloseTo(Math.sqrt(16_000_000 / (612 * 792)) / 2);
    expect(612 * scale * ratio * 792 * scale * ratio).toBeLessThanOrEqual(16_000_001);
    expect(pageScale(10, 612, 792, 1, 1).scale).toBe(0.1);
  });
  it('the current page is the last whose top is within 32 pixels below the scroll', () => {
    expect(currentPageAt([0, 1000, 2000], 0)).toBe(1);
    expect(currentPageAt([0, 1000, 2000], 968)).toBe(2);
    expect(currentPageAt([0, 1000, 2000], 967)).toBe(1);
  });
});
