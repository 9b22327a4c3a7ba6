import { evidenceSize, failedEvidenceText, needsSecurityConfirm, percent, reportBody, shownComments, updatedAgo, EMPTY_REPORT } from './detail';
import type { QaComment } from '../types';

const NOW = Date.parse('2026-12-16T12:00:00Z');

it.each([
  [{ classification: 'security', type: 'bug' }, 'client_visible', true],
  [{ classification: null, type: 'security' }, 'client_visible', true],
  [{ classification: null, type: 'bug' }, 'client_visible', false],
  [{ classification: 'security', type: 'security' }, 'internal', false],
] as const)('asks before sharing %j as %s: %s', (bug, visibility, asks) => {
  expect(needsSecurityConfirm(bug, visibility)).toBe(asks);
});

it.each([
  [23 * 3_600_000, 'today'],
  [24 * 3_600_000, '1d ago'],
  [50 * 3_600_000, '2d ago'],
])('reads an update %i ms back as %s', (ms, text) => {
  expect(updatedAgo(new Date(NOW - ms).toISOString(), NOW)).toBe(text);
});

it.each([
  [500, '1 KB'],
  [1_572_864, '1.5 MB'],
  [1_048_575, '1024 KB'],
])('shows %i bytes as %s', (bytes, text) => expect(evidenceSize(bytes)).toBe(text));

it('says how many evidence files are missing', () => {
  expect(failedEvidenceText(1)).toBe('1 evidence file could not be attached. You can retry from the bug details.');
  expect(failedEvidenceText(2)).toBe('2 evidence files could not be attached. You can retry from the bug details.');
});

it('shows a score as a whole percentage', () => expect(percent(0.876)).toBe('88%'));

describe('reportBody', () => {
  const full = {
    ...EMPTY_REPORT, title: 'Crash', labels: ' ui, , login ', components: 'auth', assigneeId: 'u1', qaOwnerId: '', taskId: 't1', sprintId: 's1',
    milestoneId: 'm1', releaseName: 'v2', dueDate: '2026-12-31', type: 'security', visibility: 'client_visible' as const,
  };

  it('splits labels at commas, drops empty parts, and leaves untouched fields out', () => {
    expect(reportBody({ ...EMPTY_REPORT, title: 'x', labels: ' ui, , login ' }, false)).toEqual({ title: 'x', labels: ['ui', 'login'], visibility: 'internal' });
  });

  it('confirms sharing only for a security bug shared with the client', () => {
    expect(reportBody(full, false)).toMatchObject({ confirmSecurityShare: true, assigneeId: 'u1', components: ['auth'] });
    expect(reportBody(full, false)).not.toHaveProperty('qaOwnerId');
    expect(reportBody({ ...full, type: 'bug' }, false)).not.toHaveProperty('confirmSecurityShare');
  });

  it('sends an external reporter none of the members\' fields', () => {
    const body = reportBody(full, true);
    for (const name of ['visibility', 'assigneeId', 'qaOwnerId', 'components', 'taskId', 'sprintId', 'milestoneId', 'releaseName', 'dueDate', 'confirmSecurityShare']) {
      expect(body).not.toHaveProperty(name);
    }
    expect(body).toMatchObject({ title: 'Crash', labels: ['ui', 'login'], type: 'security' });
  });
});

it('filters comments by visibility and orders them by time', () => {
  const c = (id: string, createdAt: string, visibility: QaComment['visibility']): QaComment => ({ id, authorId: 'a', content: id, visibility, createdAt });
  const list = [c('b', '2026-01-02', 'internal'), c('a', '2026-01-01', 'client_visible'), c('c', '2026-01-03', 'client_visible')];
  expect(shownComments(list, 'all', true).map((x) => x.id)).toEqual(['c', 'b', 'a']);
  expect(shownComments(list, 'client_visible', false).map((x) => x.id)).toEqual(['a', 'c']);
});
