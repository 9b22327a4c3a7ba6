// "My Account": the signed-in member's own details, profile records, employment, bank and statutory
// data and document vault, with how complete the profile is.
import { useRef, useState } from 'react';
import { Camera, Check, CircleCheck, Circle } from 'lucide-react';
import { Badge, Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, ErrorState, ListSkeleton, UserAvatar } from '@zentrova-one/ui';
import { ProgressRing, formatCalendarDate, titleCase } from '@zentrova-one/kit';
import type { User } from '../../../app/api';
import { useUploadFile } from '../../../app/files';
import { useMe, useUpdateProfile } from '../../../app/query';
import * as q from '../../queries';
import { departmentOf, designationOf } from '../../lib/people/directory';
import { employmentBadge } from '../../lib/self/my_account';
import { completeness, profileChecklist, type ChecklistItem } from '../../lib/self/profile_checklist';
import type { Employee, EmployeeProfile } from '../../types';
import { fullNameOf } from '../people/fields';
import { ProfileSectionList, useProfileEditing } from '../people/profile_sections';
import { DocumentVault } from './document_vault';
import { AddressCard, ContactCard, EmergencyCard, PersonalCard, useInlineEditing, type InlineEditing, type OwnUser } from './my_profile_sections';

export const MY_ACCOUNT_TEXT = {
  title: 'My Account',
  subtitle: 'Manage your personal information, contact details and employment profile.',
  completeness: 'Profile Completeness',
  completenessNote: 'Complete your profile to keep your information up to date.',
  viewChecklist: 'View Checklist',
  checklistTitle: 'Profile checklist',
  checklistDescription: 'Complete these items to finish your profile.',
  changeAvatar: 'Change avatar',
  uploadFailed: 'The upload failed — please try again.',
  profileFailed: "Couldn't save your profile.",
  cancel: 'Cancel',
  saveChanges: 'Save Changes',
  employeeFailed: "Couldn't load your employee details.",
  profileLoadFailed: "Couldn't load your full profile.",
  noEmployee:
    'No employee record is linked to your account yet — ask your HR team to add you or link your member account on your employee record to see employment, bank and document details here.',
  managedByHr: 'Managed by HR',
  noBank: "Bank and statutory details aren't available on your profile.",
};

const TABS = [
  ['profile', 'Profile'],
  ['employment', 'Employment'],
  ['bank', 'Bank & Statutory'],
  ['documents', 'Documents'],
] as const;
type Tab = (typeof TABS)[number][0];

export function MyProfilePage() {
  const me = useMe();
  const mine = q.useMyEmployee();
  const employee = mine.data ?? null;
  const profile = q.useEmployeeProfile(employee?.id);
  const documents = q.useEmployeeDocuments({ employeeId: employee?.id }, Boolean(employee));
  const user = me.data;
  const inline = useInlineEditing(user, employee, profile.data);
  const [tab, setTab] = useState<Tab>('profile');
  const [checklistOpen, setChecklistOpen] = useState(false);

  const items = profileChecklist({ user, employee, profile: profile.data, documents: documents.data });
  const percent = completeness(items);
  const chooseTab = (next: Tab) => {
    inline.cancel();
    setTab(next);
  };

  let body;
  if (mine.isPending) body = <ListSkeleton rows={4} />;
  else if (mine.error) body = <ErrorState message={MY_ACCOUNT_TEXT.employeeFailed} onRetry={() => void mine.refetch()} />;
  else if (!employee)
    body = (
      <div className="flex flex-col gap-3">
        <PersonalCard editing={inline} employee={null} user={user} />
        <p className="rounded-lg border border-border bg-surface p-4 text-sm text-text-secondary">{MY_ACCOUNT_TEXT.noEmployee}</p>
      </div>
    );
  else
    body = (
      <div className="flex flex-col gap-3">
        <div role="tablist" className="flex gap-1 border-b border-border">
          {TABS.map(([id, label]) => (
            <button key={id} role="tab" type="button" aria-selected={tab === id} onClick={() => chooseTab(id)} className={`-mb-px border-b-2 px-3 py-1.5 text-sm ${tab === id ? 'border-primary font-medium' : 'border-transparent text-text-secondary'}`}>
              {label}
            </button>
          ))}
        </div>
        {tab === 'profile' && <ProfileTab inline={inline} employee={employee} user={user} profile={profile} />}
        {tab === 'employment' && <EmploymentTab employee={employee} />}
        {tab === 'bank' && <BankTab employee={employee} profile={profile} />}
        {tab === 'documents' && <DocumentVault employeeId={employee.id} />}
      </div>
    );

  return (
    <div className="flex flex-col gap-4">
      <header className="flex flex-wrap items-start justify-between gap-4">
        <div>
          <h2 className="text-xl font-semibold">{MY_ACCOUNT_TEXT.title}</h2>
          <p className="text-sm text-text-secondary">{MY_ACCOUNT_TEXT.subtitle}</p>
        </div>
        <div className="flex items-center gap-3 rounded-lg border border-border bg-surface p-3">
          <ProgressRing fraction={percent / 100} size={56} label={`${MY_ACCOUNT_TEXT.completeness} ${percent}%`}>
            {percent}%
          </ProgressRing>
          <div>
            <p className="text-sm font-medium">{MY_ACCOUNT_TEXT.completeness}</p>
            <p className="text-xs text-text-muted">{MY_ACCOUNT_TEXT.completenessNote}</p>
            <Button variant="ghost" size="sm" className="h-auto px-0 text-primary" onClick={() => setChecklistOpen(true)}>
              {MY_ACCOUNT_TEXT.viewChecklist}
            </Button>
          </div>
        </div>
      </header>
      <IdentityCard user={user} employee={employee} inline={inline} />
      {body}
      {checklistOpen && <ChecklistDialog items={items} onClose={() => setChecklistOpen(false)} />}
    </div>
  );
}

function ChecklistDialog({ items, onClose }: { items: ChecklistItem[]; onClose: () => void }) {
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{MY_ACCOUNT_TEXT.checklistTitle}</DialogTitle>
          <DialogDescription>{MY_ACCOUNT_TEXT.checklistDescription}</DialogDescription>
        </DialogHeader>
        <ul className="flex flex-col gap-1.5">
          {items.map((item) => (
            <li key={item.label} className="flex items-center gap-2 text-sm" aria-label={`${item.label}${item.done ? ' (done)' : ''}`}>
              {item.done ? <CircleCheck aria-hidden className="size-4 text-success" /> : <Circle aria-hidden className="size-4 text-text-muted" />}
              <span className={item.done ? '' : 'text-text-secondary'}>{item.label}</span>
            </li>
          ))}
        </ul>
      </DialogContent>
    </Dialog>
  );
}

function IdentityCard({ user, employee, inline }: { user: User | undefined; employee: Employee | null; inline: InlineEditing }) {
  const { upload, uploading } = useUploadFile();
  const updateUser = useUpdateProfile();
  const input = useRef<HTMLInputElement>(null);
  const [error, setError] = useState<string | null>(null);
  const onPhoto = async (file: File | undefined) => {
    if (!file || !user || !file.type.startsWith('image/')) return;
    setError(null);
    let fileId: string;
    try {
      fileId = (await upload(file, { resourceType: 'avatar', resourceId: user.id })).id;
    } catch {
      return setError(MY_ACCOUNT_TEXT.uploadFailed);
    }
    try {
      await updateUser.mutateAsync({ avatarFileId: fileId });
    } catch {
      setError(MY_ACCOUNT_TEXT.profileFailed);
    }
  };
  const named = employee ?? user;
  const facts = [user?.email, employee?.employeeNumber ? `#${employee.employeeNumber}` : null, employee ? departmentOf(employee) : null, employee?.joiningDate ? `Joined ${formatCalendarDate(employee.joiningDate)}` : null].filter(Boolean);
  return (
    <section className="flex flex-wrap items-center gap-4 rounded-lg border border-border bg-surface p-4" aria-label="Identity">
      <div className="flex flex-col items-center gap-1">
        <UserAvatar user={{ firstName: named?.firstName ?? '', lastName: named?.lastName ?? '', avatarFileId: user?.avatarFileId ?? employee?.avatarFileId ?? null }} className="size-16" />
        <Button variant="ghost" size="sm" disabled={uploading || !user} onClick={() => input.current?.click()}>
          <Camera aria-hidden /> {MY_ACCOUNT_TEXT.changeAvatar}
        </Button>
        <input ref={input} type="file" accept="image/*" className="sr-only" aria-label={MY_ACCOUNT_TEXT.changeAvatar} onChange={(e) => { void onPhoto(e.target.files?.[0]); e.target.value = ''; }} />
      </div>
      <div className="min-w-0 flex-1">
        <p className="text-lg font-semibold">
          {fullNameOf(named)} <Badge variant="secondary">{employmentBadge(employee?.employmentType)}</Badge>
        </p>
        <p className="text-sm text-text-secondary">{facts.join(' · ')}</p>
        {error && (
          <p role="alert" className="text-sm text-error">
            {error}
          </p>
        )}
      </div>
      <div className="flex gap-2">
        <Button variant="ghost" disabled={inline.editing === null} onClick={inline.cancel}>
          {MY_ACCOUNT_TEXT.cancel}
        </Button>
        <Button disabled={inline.editing === null || inline.saving} onClick={() => void inline.save()}>
          <Check aria-hidden /> {MY_ACCOUNT_TEXT.saveChanges}
        </Button>
      </div>
    </section>
  );
}

type ProfileQuery = ReturnType<typeof q.useEmployeeProfile>;
type ListKey = 'education' | 'experience' | 'skills';
const LIST_ADD: Record<ListKey, string> = { education: 'Add education', experience: 'Add experience', skills: 'Add skill' };

function ProfileTab({ inline, employee, user, profile }: { inline: InlineEditing; employee: Employee; user: OwnUser | undefined; profile: ProfileQuery }) {
  const editing = useProfileEditing(employee.id, profile.data);
  const [open, setOpen] = useState<Record<ListKey, boolean>>({ education: false, experience: false, skills: false });
  const toggle = (key: ListKey) => (
    <Button variant="ghost" size="sm" onClick={() => setOpen((o) => ({ ...o, [key]: !o[key] }))}>
      {open[key] ? 'Done' : 'Edit'}
    </Button>
  );
  const data: EmployeeProfile | undefined = profile.data;
  return (
    <div className="flex flex-col gap-3">
      <div className="grid grid-cols-1 gap-3 lg:grid-cols-2">
        <PersonalCard editing={inline} employee={employee} user={user} />
        <ContactCard editing={inline} employee={employee} />
        {data && <AddressCard editing={inline} profile={data} employee={employee} />}
        {data && <EmergencyCard editing={inline} profile={data} employee={employee} />}
      </div>
      {profile.isPending && <ListSkeleton rows={3} />}
      {profile.error && <ErrorState message={MY_ACCOUNT_TEXT.profileLoadFailed} onRetry={() => void profile.refetch()} />}
      {data &&
        (['education', 'experience', 'skills'] as const).map((key) => (
          <ProfileSectionList
            key={key}
            profile={data}
            editable={open[key]}
            editing={editing}
            only={[key]}
            educationTitle="Education Details"
            actions={{ [key]: toggle(key) }}
            addLabels={{ [key]: LIST_ADD[key] }}
          />
        ))}
      {editing.dialogs}
    </div>
  );
}

function EmploymentTab({ employee: e }: { employee: Employee }) {
  const facts: Array<[string, string | null | undefined]> = [
    ['Employee ID', e.employeeNumber], ['Designation', designationOf(e)], ['Department', departmentOf(e)], ['Work Email', e.workEmail],
    ['Employment Type', titleCase(e.employmentType)], ['Status', titleCase(e.status)], ['Joining Date', e.joiningDate ? formatCalendarDate(e.joiningDate) : null],
    ['Confirmation Date', e.confirmationDate ? formatCalendarDate(e.confirmationDate) : null], ['Reporting Manager', fullNameOf(e.manager)],
    ['Location', e.location?.name], ['Grade', e.grade?.name], ['Business Unit', e.businessUnit?.name],
  ];
  return (
    <section className="rounded-lg border border-border bg-surface p-4" aria-label="Employment Details">
      <div className="mb-2 flex items-center gap-2">
        <h3 className="font-semibold">Employment Details</h3>
        <Badge variant="secondary">{MY_ACCOUNT_TEXT.managedByHr}</Badge>
      </div>
      <dl className="grid grid-cols-1 gap-3 sm:grid-cols-2 lg:grid-cols-3">
        {facts.map(([label, value]) => (
          <div key={label}>
            <dt className="text-xs text-text-muted">{label}</dt>
            <dd className="text-sm">{value || '—'}</dd>
          </div>
        ))}
      </dl>
    </section>
  );
}

function BankTab({ employee, profile }: { employee: Employee; profile: ProfileQuery }) {
  const editing = useProfileEditing(employee.id, profile.data);
  if (profile.isPending) return <ListSkeleton rows={3} />;
  if (profile.error || !profile.data) return <ErrorState message={MY_ACCOUNT_TEXT.profileLoadFailed} onRetry={() => void profile.refetch()} />;
  if (profile.data.bankAccounts === undefined && profile.data.statutoryProfile === undefined) return <p className="text-sm text-text-muted">{MY_ACCOUNT_TEXT.noBank}</p>;
  return (
    <div className="flex flex-col gap-3">
      <ProfileSectionList profile={profile.data} editable editing={editing} only={['bank', 'statutory']} />
      {editing.dialogs}
    </div>
  );
}
