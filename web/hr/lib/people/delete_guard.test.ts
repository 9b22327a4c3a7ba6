import { describe, expect, it } from 'vitest';
import type { Employee } from '../../types';
import { employeeCount, heldText, keepExisting, splitForDelete } from './delete_guard';

const employees: Employee[] = [
  { id: 'e1', status: 'active', designationId: 'd-none', departmentId: 'a' },
  { id: 'e2', status: 'active', designationId: 'd-none' },
  { id: 'e3', status: 'terminated', designationId: 'd-none' },
  { id: 'e4', status: 'active', designationId: 'd-none', offboardingCases: [{ status: 'initiated' }] },
];

describe('delete guard', () => {
  it.each<[string, 'department' | 'designation', { id: string; memberCount?: number }, boolean, number]>([
    ['memberCount wins', 'department', { id: 'a', memberCount: 3 }, true, 3],
    ['0 from the server is 0', 'department', { id: 'a', memberCount: 0 }, true, 0],
    ['view pages count non-terminated employees when none is sent', 'designation', { id: 'd-none' }, true, 2],
    ['the tab does not count', 'designation', { id: 'd-none' }, false, 0],
  ])('%s', (_n, kind, record, counted, want) => expect(employeeCount(kind, record, employees, counted)).toBe(want));

  it('bulk: records with employees are held, the rest deleted', () => {
    const { remove, held } = splitForDelete('department', [{ id: 'a', memberCount: 0 }, { id: 'b', memberCount: 2 }, { id: 'c' }], employees);
    expect(remove.map((r) => r.id)).toEqual(['a', 'c']);
    expect(held).toEqual([{ record: { id: 'b', memberCount: 2 }, count: 2 }]);
  });

  it('bulk on designations also counts the employees carrying it', () => {
    const { remove, held } = splitForDelete('designation', [{ id: 'd-none' }, { id: 'other', memberCount: 0 }], employees);
    expect(remove.map((r) => r.id)).toEqual(['other']);
    expect(held[0]!.count).toBe(2);
  });

  it.each([
    [1, '1 selected department has assigned employees. Reassign them before deleting.'],
    [2, '2 selected departments have assigned employees. Reassign them before deleting.'],
  ])('held text for %i', (n, want) => expect(heldText('department', n)).toBe(want));

  it('selections drop ids that no longer exist', () => expect([...keepExisting(new Set(['a', 'gone']), ['a', 'b'])]).toEqual(['a']));
});
