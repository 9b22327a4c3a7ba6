import { useMemo, useState } from 'react';
import { useActiveOrganisation, useOrganisations } from '../../../app/query';
import { saveBlobToDisk } from '../../../app/files';
import { initials, orgZone, type Zone } from '@zentrova-one/kit';
import { Input } from '@zentrova-one/ui';
import type { Employee } from '../../types';

/** The active organisation's zone (UTC when none is applied), brand name and logo file. */
export function usePolicyOrganisation(): { zone: Zone; brand: string; logoFileId: string | null } {
  const { id } = useActiveOrganisation();
  const orgs = useOrganisations();
  const org = (orgs.data ?? []).find((o) => o.id === id);
  return { zone: orgZone(org?.timezone), brand: org?.companyName || org?.name || 'Zentrova One', logoFileId: org?.logoFileId ?? null };
}

export const saveCsv = (text: string, name: string) => saveBlobToDisk(new Blob([text], { type: 'text/csv;charset=utf-8' }), name);

/** Case-insensitive match of first name, last name, employee number and department. */
export function matchEmployee(e: Employee, query: string): boolean {
  const q = query.trim().toLowerCase();
  if (!q) return true;
  const department = (e.department as { name?: string } | null | undefined)?.name ?? '';
  return [e.firstName, e.lastName, e.employeeNumber, department].some((v) => typeof v === 'string' && v.toLowerCase().includes(q));
}

export function EmployeePicker({ employees, selected, onChange }: { employees: readonly Employee[]; selected: readonly string[]; onChange: (ids: string[]) => void }) {
  const [query, setQuery] = useState('');
  const shown = useMemo(() => employees.filter((e) => matchEmployee(e, query)), [employees, query]);
  const toggle = (id: string) => onChange(selected.includes(id) ? selected.filter((x) => x !== id) : [...selected, id]);
  return (
    <div className="space-y-2">
      <Input aria-label="Search employees" placeholder="Search employees…" value={query} onChange={(e) => setQuery(e.target.value)} />
      <div className="max-h-48 overflow-y-auto rounded-md border border-border" role="group" aria-label="Employees">
        {shown.length === 0 ? (
          <p className="p-3 text-sm text-text-secondary">No employees found.</p>
        ) : (
          shown.map((e) => {
            const name = [e.firstName, e.lastName].filter(Boolean).join(' ');
            const department = (e.department as { name?: string } | null | undefined)?.name;
            return (
              <label key={e.id} className="flex cursor-pointer items-center gap-2 border-b border-border px-3 py-2 text-sm last:border-0">
                <input type="checkbox" checked={selected.includes(e.id)} onChange={() => toggle(e.id)} aria-label={name} />
                <span aria-hidden className="flex size-7 items-center justify-center rounded-full bg-primary/10 text-xs font-medium text-primary">{initials(name)}</span>
                <span className="font-medium text-text">{name}</span>
                <span className="text-xs text-text-secondary">
                  {e.employeeNumber ?? ''}
                  {department ? ` · ${department}` : ''}
                </span>
              </label>
            );
          })
        )}
      </div>
      <p className="text-xs text-text-secondary">{selected.length} selected</p>
    </div>
  );
}
