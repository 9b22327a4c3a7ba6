// The employees page (view `employees`): tiles, filters, ten cards a page, drafts after the employees.
import { useMemo, useState } from 'react';
import { Upload, UserPlus } from 'lucide-react';
import { Badge, Button, EmptyState, ErrorState, Input, ListSkeleton, PageHeader, Pagination, UserAvatar } from '@zentrova-one/ui';
import { StatTile } from '@zentrova-one/kit';
import { usePermissions } from '../../../app/permissions';
import {
  DEFAULT_PAGE_FILTER, departmentOf, designationOf, directoryTiles, isDraft, pageRows, prepareDrafts, prepareEmployees, roleTitle, shownStatus, statusLabel,
  type DraftRow, type PageFilter,
} from '../../lib/people/directory';
import type { Employee } from '../../types';
import { EmployeeActions } from './employee_actions';
import { EmployeeEditorDialog } from './employee_editor_dialog';
import { EmployeeImportDialog } from './employee_import_dialog';
import { selectClass, fullNameOf } from './fields';
import { useDirectoryData } from './use_directory_data';

export const EMPLOYEES_PAGE_TEXT = {
  title: 'Employees',
  total: 'Total Employee',
  active: 'Active',
  inactive: 'InActive',
  newJoiners: 'New Joiners',
  search: 'Search by name',
  noEmployees: 'No employees yet.',
  noMatch: 'No employees match the selected filters.',
  noProfile: 'No profile',
  complete: 'Complete profile',
  add: 'Add employee',
  importFile: 'Import',
};

const PER_PAGE = 10;

function Fact({ label, value }: { label: string; value: string }) {
  return (
    <div className="min-w-0">
      <dt className="text-xs text-text-muted">{label}</dt>
      <dd className="truncate text-sm">{value || '—'}</dd>
    </div>
  );
}

export function EmployeesPage() {
  const data = useDirectoryData();
  const { can } = usePermissions();
  const [filter, setFilter] = useState<PageFilter>(DEFAULT_PAGE_FILTER);
  const [page, setPage] = useState(1);
  const [draft, setDraft] = useState<DraftRow | null>(null);
  const [creating, setCreating] = useState(false);
  const [importing, setImporting] = useState(false);
  const now = useMemo(() => Date.now(), [data.employees, data.drafts]); // eslint-disable-line react-hooks/exhaustive-deps
  const prepared = useMemo(() => prepareEmployees(data.employees), [data.employees]);
  const preparedDrafts = useMemo(() => prepareDrafts(data.drafts), [data.drafts]);
  const rows = useMemo(() => pageRows(prepared, preparedDrafts, filter, now), [prepared, preparedDrafts, filter, now]);
  const tiles = useMemo(() => directoryTiles(data.employees, data.drafts, now), [data.employees, data.drafts, now]);
  const designations = useMemo(() => [...new Set(data.employees.map(designationOf).filter(Boolean))].sort(), [data.employees]);
  const change = (patch: Partial<PageFilter>) => {
    setFilter((f) => ({ ...f, ...patch }));
    setPage(1);
  };
  const shown = rows.slice((page - 1) * PER_PAGE, page * PER_PAGE);

  let body;
  if (data.loading) body = <ListSkeleton rows={5} />;
  else if (data.error) body = <ErrorState onRetry={data.refetch} />;
  else if (rows.length === 0) body = <EmptyState title={data.employees.length + data.drafts.length === 0 ? EMPLOYEES_PAGE_TEXT.noEmployees : EMPLOYEES_PAGE_TEXT.noMatch} />;
  else
    body = (
      <>
        <ul className="grid grid-cols-1 gap-3 md:grid-cols-2 xl:grid-cols-3" aria-label={EMPLOYEES_PAGE_TEXT.title}>
          {shown.map((row) => (isDraft(row) ? <DraftCard key={`d-${row.id}`} draft={row} onComplete={() => setDraft(row)} /> : <EmployeeCard key={row.id} employee={row} data={data} />))}
        </ul>
        <Pagination page={page} total={rows.length} perPage={PER_PAGE} onPage={setPage} />
      </>
    );

  return (
    <div className="flex h-full flex-col gap-4 overflow-auto p-6" data-tour-id="screen-employees">
      <PageHeader title={EMPLOYEES_PAGE_TEXT.title}>
        {can('hrms.employee.create') && (
          <>
            <Button variant="secondary" onClick={() => setImporting(true)}>
              <Upload aria-hidden /> {EMPLOYEES_PAGE_TEXT.importFile}
            </Button>
            <Button onClick={() => setCreating(true)}>
              <UserPlus aria-hidden /> {EMPLOYEES_PAGE_TEXT.add}
            </Button>
          </>
        )}
      </PageHeader>
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
        <StatTile label={EMPLOYEES_PAGE_TEXT.total} value={tiles.total} />
        <StatTile label={EMPLOYEES_PAGE_TEXT.active} value={tiles.active} />
        <StatTile label={EMPLOYEES_PAGE_TEXT.inactive} value={tiles.inactive} />
        <StatTile label={EMPLOYEES_PAGE_TEXT.newJoiners} value={tiles.newJoiners} />
      </div>
      <div className="flex flex-wrap items-center gap-2">
        <Input className="max-w-xs" aria-label={EMPLOYEES_PAGE_TEXT.search} placeholder={EMPLOYEES_PAGE_TEXT.search} value={filter.search} onChange={(e) => change({ search: e.target.value })} />
        <select aria-label="Status" className={`${selectClass} w-auto`} value={filter.status} onChange={(e) => change({ status: e.target.value as PageFilter['status'] })}>
          <option value="all">All statuses</option>
          <option value="active">Active</option>
          <option value="inactive">Inactive</option>
        </select>
        <select aria-label="Designation" className={`${selectClass} w-auto`} value={filter.designation} onChange={(e) => change({ designation: e.target.value })}>
          <option value="">All designations</option>
          {designations.map((d) => (
            <option key={d} value={d}>
              {d}
            </option>
          ))}
        </select>
        <label className="flex items-center gap-1 text-sm text-text-secondary">
          Joined :{' '}
          <select className={`${selectClass} w-auto`} value={filter.joined} onChange={(e) => change({ joined: e.target.value as PageFilter['joined'] })}>
            <option value="all">All time</option>
            <option value="7">Last 7 days</option>
            <option value="30">Last 30 days</option>
            <option value="90">Last 90 days</option>
          </select>
        </label>
        <label className="flex items-center gap-1 text-sm text-text-secondary">
          Sort :{' '}
          <select className={`${selectClass} w-auto`} value={filter.sort} onChange={(e) => change({ sort: e.target.value as PageFilter['sort'] })}>
            <option value="name-asc">Name (A–Z)</option>
            <option value="name-desc">Name (Z–A)</option>
            <option value="newest">Newest joiners</option>
            <option value="oldest">Oldest joiners</option>
          </select>
        </label>
      </div>
      {body}
      <EmployeeEditorDialog open={draft !== null || creating} onOpenChange={(open) => !open && (setDraft(null), setCreating(false))} draft={draft} availableDrafts={data.drafts} />
      <EmployeeImportDialog open={importing} onOpenChange={setImporting} />
    </div>
  );
}

function EmployeeCard({ employee, data }: { employee: Employee; data: ReturnType<typeof useDirectoryData> }) {
  const status = shownStatus(employee);
  return (
    <li className="flex flex-col gap-3 rounded-lg border border-border bg-surface p-4" data-testid="employee-card">
      <div className="flex items-start gap-3">
        <UserAvatar user={{ firstName: employee.firstName, lastName: employee.lastName, avatarFileId: employee.avatarFileId ?? null }} className="size-10" />
        <div className="min-w-0 flex-1">
          <p className="truncate font-medium">{fullNameOf(employee)}</p>
          <p className="truncate text-sm text-text-secondary">{designationOf(employee) || '—'}</p>
        </div>
        <EmployeeActions employee={employee} users={data.users} drafts={data.drafts} />
      </div>
      <dl className="grid grid-cols-3 gap-2">
        <Fact label="Department" value={departmentOf(employee)} />
        <Fact label="Employee No" value={employee.employeeNumber ?? ''} />
        <div>
          <dt className="text-xs text-text-muted">Status</dt>
          <dd>
            <Badge variant={status === 'active' ? 'success' : status === 'terminated' ? 'error' : 'secondary'}>{statusLabel(status)}</Badge>
          </dd>
        </div>
      </dl>
    </li>
  );
}

function DraftCard({ draft, onComplete }: { draft: DraftRow; onComplete: () => void }) {
  return (
    <li className="flex flex-col gap-3 rounded-lg border border-dashed border-border bg-surface p-4" data-testid="employee-draft-card">
      <div className="flex items-start gap-3">
        <UserAvatar user={{ firstName: draft.firstName, lastName: draft.lastName, avatarFileId: draft.avatarFileId }} className="size-10" />
        <div className="min-w-0 flex-1">
          <p className="truncate font-medium">{fullNameOf(draft)}</p>
          <p className="truncate text-sm text-text-secondary">{roleTitle(draft.roleName)}</p>
        </div>
      </div>
      <dl className="grid grid-cols-3 gap-2">
        <Fact label="Department" value="—" />
        <Fact label="Employee No" value="—" />
        <Fact label="Status" value={EMPLOYEES_PAGE_TEXT.noProfile} />
      </dl>
      <Button variant="secondary" size="sm" onClick={onComplete}>
        {EMPLOYEES_PAGE_TEXT.complete}
      </Button>
    </li>
  );
}
