// The employee detail page (view `employee-detail`): header, information cards, pay, profile sections, projects and assets.
import { useState, type ReactNode } from 'react';
import { ArrowLeft, ChevronDown, ChevronRight, MessageSquare, Pencil } from 'lucide-react';
import { Button, ErrorState, Input, ListSkeleton, Skeleton, UserAvatar, cn } from '@zentrova-one/ui';
import { initials } from '@zentrova-one/kit';
import { setActiveView, useAppStore } from '../../../app/navigation';
import { usePermissions } from '../../../app/permissions';
import { useMe, useUsers } from '../../../app/query';
import { useActiveOrganisation } from '../../../app/query';
import { useProjects, useProjectTasks, type Project } from '../../../projects';
import { useAssets, useEmployee, useEmployeeProfile, useUpdateEmployee } from '../../queries';
import { primaryOf } from '../../lib/people/profile_bodies';
import { departmentOf, designationOf, shownStatus, statusLabel } from '../../lib/people/directory';
import { CURRENCIES } from '../../people_types';
import type { Employee, EmployeeProfile } from '../../types';
import { EmployeeEditorDialog } from './employee_editor_dialog';
import { MyPersonalDetailsForm } from './my_personal_details_form';
import { fullNameOf, sentence, selectClass } from './fields';
import { ProfileSectionList, useProfileEditing } from './profile_sections';

export const DETAIL_TEXT = {
  back: 'Employee Details',
  bankStatutory: 'Bank & Statutory',
  failed: "Couldn't load this employee.",
  profileFailed: "Couldn't load the employee profile.",
  editInfo: 'Edit Info',
  message: 'Message',
  noContacts: 'No emergency contacts on file.',
  noSalary: 'No salary configured — this employee is skipped by payroll runs.',
  saveFailed: "Couldn't save the employee.",
  noProjects: 'No project assignments.',
  projectsFailed: "Couldn't load projects.",
  noAssets: 'No assets assigned.',
  assetsFailed: "Couldn't load assets.",
};

/** The base as currency in its code (USD when absent); "<code> <amount>" when the code is unusable. */
export function salaryText(base: number, currency: string | null | undefined): string {
  const code = currency || 'USD';
  try {
    return new Intl.NumberFormat('en-US', { style: 'currency', currency: code }).format(base);
  } catch {
    return `${code} ${base}`;
  }
}

export function aboutSentence(e: Employee): string {
  const department = departmentOf(e);
  return `${e.firstName ?? ''} ${e.lastName ?? ''} is a ${designationOf(e) || 'team member'}${department ? ` in ${department}` : ''}, employed as ${e.employmentType ? e.employmentType.replace(/_/g, ' ') : '—'} since ${e.joiningDate?.slice(0, 10) ?? '—'}.`;
}

function Card({ title, onEdit, children }: { title: string; onEdit?: () => void; children: ReactNode }) {
  const [open, setOpen] = useState(true);
  return (
    <section className="rounded-lg border border-border bg-surface p-4" aria-label={title}>
      <div className="flex items-center justify-between">
        <button type="button" className="flex items-center gap-1 font-semibold" aria-expanded={open} onClick={() => setOpen(!open)}>
          {open ? <ChevronDown className="size-4" aria-hidden /> : <ChevronRight className="size-4" aria-hidden />} {title}
        </button>
        {onEdit && (
          <Button variant="ghost" size="icon" className="size-7" aria-label={`Edit ${title}`} onClick={onEdit}>
            <Pencil aria-hidden />
          </Button>
        )}
      </div>
      {open && <div className="mt-3">{children}</div>}
    </section>
  );
}

function Facts({ rows }: { rows: ReadonlyArray<[string, ReactNode]> }) {
  return (
    <dl className="grid grid-cols-1 gap-2 sm:grid-cols-2">
      {rows.map(([label, value]) => (
        <div key={label}>
          <dt className="text-xs text-text-muted">{label}</dt>
          <dd className="text-sm">{value || '—'}</dd>
        </div>
      ))}
    </dl>
  );
}

export function EmployeeDetailPage() {
  const id = useAppStore((s) => s.activeEmployeeId);
  const employee = useEmployee(id);
  const profile = useEmployeeProfile(employee.data?.id);
  const me = useMe();
  const { can } = usePermissions();
  const [editing, setEditing] = useState<'hr' | 'self' | null>(null);
  const profileEditing = useProfileEditing(employee.data?.id ?? '', profile.data);

  if (employee.isPending) return <div className="p-6"><Skeleton className="h-40 w-full" /></div>;
  if (employee.error || !employee.data) return <div className="p-6"><ErrorState message={DETAIL_TEXT.failed} onRetry={() => void employee.refetch()} /></div>;
  const e = employee.data;
  const self = Boolean(me.data?.id && e.userId === me.data.id);
  const mayEditRecords = self || can('hrms.employee.edit') || can('hrms.payroll.manage');
  const editAction = can('hrms.employee.edit') ? () => setEditing('hr') : self ? () => setEditing('self') : undefined;
  const p = profile.data;
  const sensitive = p && (p.bankAccounts !== undefined || p.statutoryProfile !== undefined);
  const years = Math.max(0, ...(p?.skills ?? []).map((s) => s.yearsExperience ?? 0));
  const name = fullNameOf(e);

  return (
    <div className="flex h-full flex-col gap-4 overflow-auto p-6">
      <div className="flex items-center justify-between">
        <Button variant="ghost" onClick={() => setActiveView('employees')}>
          <ArrowLeft aria-hidden /> {DETAIL_TEXT.back}
        </Button>
        {sensitive && (
          <Button variant="secondary" onClick={() => document.getElementById('bank-statutory')?.scrollIntoView({ behavior: 'smooth' })}>
            {DETAIL_TEXT.bankStatutory}
          </Button>
        )}
      </div>
      <section className="flex flex-wrap items-center gap-4 rounded-lg border border-border bg-surface p-4" aria-label={name}>
        {e.avatarFileId ? (
          <UserAvatar user={{ firstName: e.firstName, lastName: e.lastName, avatarFileId: e.avatarFileId }} className="size-16" />
        ) : (
          <span className="flex size-16 items-center justify-center rounded-full bg-primary/15 text-lg font-semibold">{initials(name)}</span>
        )}
        <div className="min-w-0 flex-1">
          <h1 className="text-xl font-semibold">{name}</h1>
          <p className="text-sm text-text-secondary">
            {designationOf(e) && `• ${designationOf(e)}`} {years > 0 && `• ${years}+ years of Experience`}
          </p>
          <dl className="mt-2 flex flex-wrap gap-6 text-sm">
            <div><dt className="text-xs text-text-muted">Employee ID</dt><dd>{e.employeeNumber || '—'}</dd></div>
            <div><dt className="text-xs text-text-muted">Team</dt><dd>{departmentOf(e) || '—'}</dd></div>
            <div><dt className="text-xs text-text-muted">Date Of Join</dt><dd>{e.joiningDate?.slice(0, 10) || '—'}</dd></div>
            <div>
              <dt className="text-xs text-text-muted">Report Office</dt>
              <dd>{e.manager ? `${initials(fullNameOf(e.manager))} ${fullNameOf(e.manager)}` : '—'}</dd>
            </div>
          </dl>
        </div>
        <div className="flex gap-2">
          {editAction && (
            <Button onClick={editAction}>
              <Pencil aria-hidden /> {DETAIL_TEXT.editInfo}
            </Button>
          )}
          <Button variant="secondary" onClick={() => setActiveView('dm' as never)}>
            <MessageSquare aria-hidden /> {DETAIL_TEXT.message}
          </Button>
        </div>
      </section>
      <div className="grid grid-cols-1 gap-4 xl:grid-cols-2">
        <Card title="Basic information" onEdit={editAction}>
          <Facts rows={[['Phone', e.phone], ['Email', e.workEmail], ['Status', statusLabel(shownStatus(e))], ['Birthday', e.dateOfBirth?.slice(0, 10)], ['Gender', sentence(e.gender)], ['Address', e.address]]} />
        </Card>
        <Card title="Personal Information" onEdit={editAction}>
          <Facts
            rows={[
              ...(p?.statutoryProfile !== undefined ? ([['Passport No', p?.statutoryProfile?.passportNumber]] as Array<[string, ReactNode]>) : []),
              ['Personal email', e.personalEmail], ['Employment type', e.employmentType?.replace(/_/g, ' ')], ['Location', e.location?.name],
            ]}
          />
        </Card>
        <Card title="Emergency Contact Number" onEdit={mayEditRecords ? () => profileEditing.open({ kind: 'contact', record: (p?.emergencyContacts[0] as never) ?? null }) : undefined}>
          <EmergencyContacts employee={e} profile={p} />
        </Card>
        {can('hrms.payroll.view') && (
          <Card title="Compensation">
            <Compensation employee={e} mayEdit={can('hrms.employee.edit')} />
          </Card>
        )}
        <Card title="About Employee">
          <p className="text-sm">{aboutSentence(e)}</p>
        </Card>
      </div>
      {profile.isPending ? (
        <ListSkeleton rows={3} />
      ) : profile.error || !p ? (
        <ErrorState message={DETAIL_TEXT.profileFailed} onRetry={() => void profile.refetch()} />
      ) : (
        <div className="grid grid-cols-1 gap-4 xl:grid-cols-2">
          {p.bankAccounts !== undefined && (
            <section className="rounded-lg border border-border bg-surface p-4" aria-label="Bank Information" id="bank-statutory">
              <div className="flex items-center justify-between">
                <h3 className="font-semibold">Bank Information</h3>
                {mayEditRecords && (
                  <Button variant="ghost" size="icon" className="size-7" aria-label="Edit Bank Information" onClick={() => profileEditing.open({ kind: 'bank', record: (primaryOf(p.bankAccounts) as never) ?? null })}>
                    <Pencil aria-hidden />
                  </Button>
                )}
              </div>
              {p.bankAccounts.length === 0 ? (
                <p className="text-sm text-text-muted">No bank accounts on file.</p>
              ) : (
                p.bankAccounts.map((a) => (
                  <div key={a.id} className="mt-2">
                    <Facts rows={[['Bank name', a.bankName], ['Bank account no', <span data-testid="detail-bank-number">{a.accountNumber}</span>], ['IFSC Code', a.ifsc], ['Branch', a.branch]]} />
                  </div>
                ))
              )}
            </section>
          )}
          <ProfileSectionList profile={p} editable={mayEditRecords} editing={profileEditing} only={['statutory', 'family', 'education', 'experience', 'addresses', 'skills']} educationTitle="Education Details" />
        </div>
      )}
      <ProjectsAndAssets employee={e} />
      {profileEditing.dialogs}
      <EmployeeEditorDialog open={editing === 'hr'} onOpenChange={(open) => !open && setEditing(null)} employee={e} />
      {editing === 'self' && <MyPersonalDetailsForm employee={e} onClose={() => setEditing(null)} />}
    </div>
  );
}

function EmergencyContacts({ employee, profile }: { employee: Employee; profile: EmployeeProfile | undefined }) {
  const contacts = profile?.emergencyContacts ?? [];
  if (contacts.length === 0 && (employee.emergencyContactName || employee.emergencyContactPhone))
    return <Facts rows={[['Primary', `${employee.emergencyContactName ?? ''} ${employee.emergencyContactPhone ?? ''}`.trim()]]} />;
  if (contacts.length === 0) return <p className="text-sm text-text-muted">{DETAIL_TEXT.noContacts}</p>;
  const primary = primaryOf(contacts);
  const ordered = [primary!, ...contacts.filter((c) => c !== primary)];
  return (
    <Facts
      rows={ordered.map((c, i) => [i === 0 ? 'Primary' : i === 1 ? 'Secondary' : `Contact ${i + 1}`, `${c.name}${c.relationship ? ` · ${c.relationship}` : ''} ${c.phone}`] as [string, ReactNode])}
    />
  );
}

function Compensation({ employee, mayEdit }: { employee: Employee; mayEdit: boolean }) {
  const [editing, setEditing] = useState(false);
  const [base, setBase] = useState('');
  const [currency, setCurrency] = useState('INR');
  const [error, setError] = useState<string | null>(null);
  const update = useUpdateEmployee();
  const salary = employee.salary;
  const open = () => {
    setBase(salary?.base ? String(salary.base) : '');
    setCurrency(salary?.currency ?? 'INR');
    setError(null);
    setEditing(true);
  };
  const value = Number(base);
  const valid = base.trim() !== '' && Number.isFinite(value) && value > 0;
  const save = async () => {
    if (!valid) return;
    try {
      await update.mutateAsync({ id: employee.id, body: { salary: { base: value, currency } } });
      setEditing(false);
    } catch {
      setError(DETAIL_TEXT.saveFailed);
    }
  };
  if (editing)
    return (
      <div className="flex flex-col gap-2">
        <label className="text-sm font-medium" htmlFor="comp-base">Base salary</label>
        <Input id="comp-base" type="number" value={base} onChange={(ev) => setBase(ev.target.value)} />
        <label className="text-sm font-medium" htmlFor="comp-currency">Currency</label>
        <select id="comp-currency" className={selectClass} value={currency} onChange={(ev) => setCurrency(ev.target.value)}>
          {CURRENCIES.map((c) => <option key={c} value={c}>{c}</option>)}
        </select>
        {error && <p role="alert" className="text-sm text-error">{error}</p>}
        <div className="flex justify-end gap-2">
          <Button variant="ghost" onClick={() => setEditing(false)}>Cancel</Button>
          <Button disabled={!valid || update.isPending} onClick={() => void save()}>Save</Button>
        </div>
      </div>
    );
  return (
    <div className="flex items-start justify-between gap-2">
      {salary?.base ? (
        <div>
          <p className="text-2xl font-semibold" data-testid="compensation-base">{salaryText(salary.base, salary.currency)}</p>
          <p className="text-sm text-text-secondary">{salary.currency || 'USD'} · per payroll period</p>
        </div>
      ) : (
        <p className="text-sm text-text-muted">{DETAIL_TEXT.noSalary}</p>
      )}
      {mayEdit && <Button variant="secondary" size="sm" onClick={open}>Edit</Button>}
    </div>
  );
}

function ProjectsAndAssets({ employee }: { employee: Employee }) {
  const [tab, setTab] = useState<'projects' | 'assets'>('projects');
  return (
    <section className="rounded-lg border border-border bg-surface p-4">
      <div className="mb-3 flex gap-1" role="tablist">
        {(['projects', 'assets'] as const).map((t) => (
          <button key={t} type="button" role="tab" aria-selected={tab === t} className={cn('rounded-md px-3 py-1 text-sm capitalize', tab === t ? 'bg-primary text-primary-foreground' : 'text-text-secondary')} onClick={() => setTab(t)}>
            {t}
          </button>
        ))}
      </div>
      {tab === 'projects' ? <EmployeeProjects userId={employee.userId ?? null} /> : <EmployeeAssets userId={employee.userId ?? null} />}
    </section>
  );
}

function EmployeeProjects({ userId }: { userId: string | null }) {
  const projects = useProjects();
  if (projects.isPending) return <ListSkeleton rows={2} />;
  if (projects.error) return <p className="text-sm text-error">{DETAIL_TEXT.projectsFailed}</p>;
  const mine = (projects.data ?? []).filter((p) => !p.isTemplate && userId && p.members.some((m) => m.userId === userId));
  if (mine.length === 0) return <p className="text-sm text-text-muted">{DETAIL_TEXT.noProjects}</p>;
  return (
    <ul className="grid grid-cols-1 gap-2 md:grid-cols-2">
      {mine.map((p) => <ProjectCard key={p.id} project={p} />)}
    </ul>
  );
}

function ProjectCard({ project }: { project: Project }) {
  const tasks = useProjectTasks(project.id);
  const owner = useUsers(project.ownerId ? [project.ownerId] : []);
  const list = tasks.data ?? [];
  const done = list.filter((t) => t.status === 'done' || t.completedAt).length;
  const lead = owner.data?.[0];
  return (
    <li className="flex gap-3 rounded-md border border-border p-3">
      <span className="flex size-9 items-center justify-center rounded-md bg-primary/15 text-sm font-semibold">{initials(project.name)}</span>
      <div className="min-w-0 text-sm">
        <p className="font-medium">{project.name}</p>
        <p className="text-text-secondary">{`${list.length} tasks • ${done} Completed`}</p>
        <p className="text-text-secondary">Deadline {project.targetDate?.slice(0, 10) ?? '—'}</p>
        <p className="text-text-secondary">Project Lead {lead ? fullNameOf(lead) || lead.email : 'Someone'}</p>
      </div>
    </li>
  );
}

function EmployeeAssets({ userId }: { userId: string | null }) {
  const { id: org } = useActiveOrganisation();
  const assets = useAssets({ assigneeUserId: userId ?? undefined }, Boolean(userId && org));
  if (!userId) return <p className="text-sm text-text-muted">{DETAIL_TEXT.noAssets}</p>;
  if (assets.isPending) return <ListSkeleton rows={2} />;
  if (assets.error) return <p className="text-sm text-error">{DETAIL_TEXT.assetsFailed}</p>;
  if ((assets.data ?? []).length === 0) return <p className="text-sm text-text-muted">{DETAIL_TEXT.noAssets}</p>;
  return (
    <ul className="flex flex-col gap-2">
      {(assets.data ?? []).map((a) => {
        const record = a as typeof a & { assetTag?: string | null; category?: string | null };
        return (
          <li key={a.id} className="flex justify-between rounded-md border border-border p-3 text-sm">
            <div>
              <p className="font-medium">{a.name}</p>
              <p className="text-text-secondary">{[record.assetTag, record.category].filter(Boolean).join(' · ') || '—'}</p>
              {a.currentAssignment?.assignedAt && <p className="text-text-secondary">since {a.currentAssignment.assignedAt.slice(0, 10)}</p>}
            </div>
            <span>{a.status}</span>
          </li>
        );
      })}
    </ul>
  );
}
