// An employee's profile sub-records in titled sections, each with add, edit and delete where the viewer may change them.
import { useState, type ReactNode } from 'react';
import { Pencil, Plus, Trash2 } from 'lucide-react';
import { Badge, Button, ErrorState, ListSkeleton, useConfirm } from '@zentrova-one/ui';
import { usePermissions } from '../../../app/permissions';
import * as q from '../../queries';
import { primaryOf } from '../../lib/people/profile_bodies';
import type { BankAccount, Education, EmergencyContact, Employee, EmployeeAddress, EmployeeProfile, EmployeeSkill, FamilyMember, WorkExperience } from '../../types';
import { EDITORS, RecordEditor, type EditorSpec } from './profile_editors';

export const PROFILE_TEXT = {
  failed: "Couldn't load the employee profile.",
  add: 'Add',
  edit: 'Edit',
};

const join = (parts: ReadonlyArray<string | number | null | undefined>, sep = ' · ') => parts.filter((p) => p !== null && p !== undefined && p !== '').join(sep);
const spaced = (v: string | null | undefined) => (v ?? '').replace(/_/g, ' ');

type Kind = 'address' | 'contact' | 'family' | 'education' | 'experience' | 'bank' | 'skill';

/** The create, update and delete hooks of each kind, keyed as the editors are. */
function useSubMutations() {
  return {
    address: [q.useCreateEmployeeAddress(), q.useUpdateEmployeeAddress(), q.useDeleteEmployeeAddress()],
    contact: [q.useCreateEmployeeEmergencyContact(), q.useUpdateEmployeeEmergencyContact(), q.useDeleteEmployeeEmergencyContact()],
    family: [q.useCreateEmployeeFamilyMember(), q.useUpdateEmployeeFamilyMember(), q.useDeleteEmployeeFamilyMember()],
    education: [q.useCreateEmployeeEducation(), q.useUpdateEmployeeEducation(), q.useDeleteEmployeeEducation()],
    experience: [q.useCreateEmployeeWorkExperience(), q.useUpdateEmployeeWorkExperience(), q.useDeleteEmployeeWorkExperience()],
    bank: [q.useCreateEmployeeBankAccount(), q.useUpdateEmployeeBankAccount(), q.useDeleteEmployeeBankAccount()],
    skill: [q.useAddEmployeeSkill(), q.useUpdateEmployeeSkill(), q.useDeleteEmployeeSkill()],
  } as const;
}

export interface OpenEditor {
  kind: Kind | 'statutory';
  record: Record<string, unknown> | null;
}

/** The editors of one employee's sub-records, opened by the sections and by the detail page's cards. */
export function useProfileEditing(employeeId: string, profile: EmployeeProfile | undefined) {
  const mutations = useSubMutations();
  const statutory = q.usePutEmployeeStatutoryProfile();
  const { can } = usePermissions();
  const { confirm, dialog } = useConfirm();
  const [open, setOpen] = useState<OpenEditor | null>(null);
  // The catalogue's suggestions, read only while the skill editor is open and only by those who may read it.
  const skills = q.useSkills(open?.kind === 'skill' && can('hrms.skill.view'));
  const remove = async (kind: Kind, id: string, label: string) => {
    if (!(await confirm({ message: `Delete ${label}?`, confirmLabel: 'Delete' }))) return;
    await mutations[kind][2].mutateAsync({ employeeId, id });
  };
  const save = (body: Record<string, unknown>) => {
    if (!open) return Promise.resolve();
    if (open.kind === 'statutory') return statutory.mutateAsync({ employeeId, body });
    const [create, update] = mutations[open.kind];
    return open.record ? update.mutateAsync({ employeeId, id: String(open.record.id), body }) : create.mutateAsync({ employeeId, body });
  };
  const editor = open ? (
    <RecordEditor
      spec={EDITORS[open.kind === 'contact' ? 'contact' : open.kind] as EditorSpec}
      record={open.record}
      editing={open.record !== null}
      onSave={save}
      onClose={() => setOpen(null)}
      catalogue={open.kind === 'skill' ? skills.data : undefined}
      profile={profile}
    />
  ) : null;
  return { open: setOpen, remove, dialogs: <>{editor}{dialog}</> };
}

function Section({ title, onAdd, empty, children, id, addLabel = PROFILE_TEXT.add, action }: { title: string; onAdd?: () => void; empty: string | null; children: ReactNode; id?: string; addLabel?: string; action?: ReactNode }) {
  return (
    <section className="rounded-lg border border-border bg-surface p-4" aria-label={title} id={id}>
      <div className="mb-2 flex items-center justify-between">
        <h3 className="font-semibold">{title}</h3>
        <div className="flex items-center gap-1">
          {onAdd && (
            <Button variant="ghost" size="sm" onClick={onAdd}>
              <Plus aria-hidden /> {addLabel}
            </Button>
          )}
          {action}
        </div>
      </div>
      {empty ? <p className="text-sm text-text-muted">{empty}</p> : <ul className="flex flex-col gap-2">{children}</ul>}
    </section>
  );
}

function Item({ children, onEdit, onDelete, label }: { children: ReactNode; onEdit?: () => void; onDelete?: () => void; label: string }) {
  return (
    <li className="flex items-start justify-between gap-2 border-t border-border pt-2 first:border-t-0 first:pt-0">
      <div className="min-w-0 text-sm">{children}</div>
      {(onEdit || onDelete) && (
        <div className="flex shrink-0 gap-1">
          {onEdit && (
            <Button variant="ghost" size="icon" className="size-7" aria-label={`Edit ${label}`} onClick={onEdit}>
              <Pencil aria-hidden />
            </Button>
          )}
          {onDelete && (
            <Button variant="ghost" size="icon" className="size-7" aria-label={`Delete ${label}`} onClick={onDelete}>
              <Trash2 aria-hidden />
            </Button>
          )}
        </div>
      )}
    </li>
  );
}

export interface SectionsProps {
  profile: EmployeeProfile;
  editable: boolean;
  editing: ReturnType<typeof useProfileEditing>;
  /** Which sections, in order; all eight by default. */
  only?: ReadonlyArray<'addresses' | 'contacts' | 'family' | 'education' | 'experience' | 'bank' | 'statutory' | 'skills'>;
  educationTitle?: string;
  /** Per section: a control beside its title, and the text of its add button. */
  actions?: Partial<Record<SectionKey, ReactNode>>;
  addLabels?: Partial<Record<SectionKey, string>>;
}

type SectionKey = (typeof ALL)[number];

const ALL = ['addresses', 'contacts', 'family', 'education', 'experience', 'bank', 'statutory', 'skills'] as const;

export function ProfileSectionList({ profile, editable, editing, only = ALL, educationTitle = 'Education', actions = {}, addLabels = {} }: SectionsProps) {
  const add = (kind: OpenEditor['kind']) => (editable ? () => editing.open({ kind, record: null }) : undefined);
  const edit = (kind: OpenEditor['kind'], record: object) => (editable ? () => editing.open({ kind, record: record as Record<string, unknown> }) : undefined);
  const del = (kind: Kind, id: string, label: string) => (editable ? () => void editing.remove(kind, id, label) : undefined);
  const primaryAddress = primaryOf(profile.addresses);
  const primaryContact = primaryOf(profile.emergencyContacts);
  const primaryBank = primaryOf(profile.bankAccounts);
  const sections: Record<(typeof ALL)[number], ReactNode> = {
    addresses: (
      <Section key="a" title="Addresses" onAdd={add('address')} empty={profile.addresses.length ? null : 'No addresses on file.'} action={actions.addresses} addLabel={addLabels.addresses}>
        {profile.addresses.map((a: EmployeeAddress) => (
          <Item key={a.id} label={`the ${spaced(a.type)} address`} onEdit={edit('address', a)} onDelete={del('address', a.id, `the ${spaced(a.type)} address`)}>
            <span className="capitalize">{spaced(a.type)}</span> {a === primaryAddress && a.isPrimary && <Badge variant="secondary">Primary</Badge>}
            <p>{join([a.line1, a.line2, a.city, a.state, a.postalCode, a.country], ', ')}</p>
          </Item>
        ))}
      </Section>
    ),
    contacts: (
      <Section key="c" title="Emergency contacts" onAdd={add('contact')} empty={profile.emergencyContacts.length ? null : 'No emergency contacts on file.'} action={actions.contacts} addLabel={addLabels.contacts}>
        {profile.emergencyContacts.map((c: EmergencyContact) => (
          <Item key={c.id} label={c.name} onEdit={edit('contact', c)} onDelete={del('contact', c.id, c.name)}>
            <span className="font-medium">{c.name}</span> {c === primaryContact && c.isPrimary && <Badge variant="secondary">Primary</Badge>}
            <p className="text-text-secondary">{join([c.relationship, c.phone, c.email])}</p>
          </Item>
        ))}
      </Section>
    ),
    family: (
      <Section key="f" title="Family Information" onAdd={add('family')} empty={profile.familyMembers.length ? null : 'No family members on file.'} action={actions.family} addLabel={addLabels.family}>
        {profile.familyMembers.map((m: FamilyMember) => (
          <Item key={m.id} label={m.name} onEdit={edit('family', m)} onDelete={del('family', m.id, m.name)}>
            <span className="font-medium">{m.name}</span>
            <p className="text-text-secondary">{join([m.relationship, m.dateOfBirth?.slice(0, 10)])}</p>
          </Item>
        ))}
      </Section>
    ),
    education: (
      <Section key="e" title={educationTitle} onAdd={add('education')} empty={profile.educations.length ? null : 'No education records on file.'} action={actions.education} addLabel={addLabels.education}>
        {profile.educations.map((e: Education) => {
          const label = e.degree || e.schoolName || 'this record';
          return (
            <Item key={e.id} label={label} onEdit={edit('education', e)} onDelete={del('education', e.id, label)}>
              <span className="font-medium">{e.degree || e.schoolName || '—'}</span>
              <p className="text-text-secondary">{join([e.degree ? e.schoolName : null, e.fieldOfStudy, e.completionYear])}</p>
            </Item>
          );
        })}
      </Section>
    ),
    experience: (
      <Section key="x" title="Experience" onAdd={add('experience')} empty={profile.workExperiences.length ? null : 'No experience records.'} action={actions.experience} addLabel={addLabels.experience}>
        {profile.workExperiences.map((w: WorkExperience) => (
          <Item key={w.id} label={w.occupation || 'this record'} onEdit={edit('experience', w)} onDelete={del('experience', w.id, w.occupation || 'this record')}>
            <span className="font-medium">{w.occupation}</span> {w.isCurrent && <Badge variant="success">Current</Badge>}
            <p className="text-text-secondary">{join([w.company, w.durationYears !== null && w.durationYears !== undefined ? `${w.durationYears} yrs` : null])}</p>
            {w.summary && <p>{w.summary}</p>}
          </Item>
        ))}
      </Section>
    ),
    bank:
      profile.bankAccounts === undefined ? null : (
        <Section key="b" id="bank-statutory" title="Bank accounts" onAdd={add('bank')} empty={profile.bankAccounts.length ? null : 'No bank accounts on file.'} action={actions.bank} addLabel={addLabels.bank}>
          {profile.bankAccounts.map((a: BankAccount) => (
            <Item key={a.id} label={`the ${a.bankName} account`} onEdit={edit('bank', a)} onDelete={del('bank', a.id, `the ${a.bankName} account`)}>
              <span className="font-medium">{a.bankName}</span> {a === primaryBank && a.isPrimary && <Badge variant="secondary">Primary</Badge>}{' '}
              {a.status && <Badge variant={a.status === 'active' ? 'success' : 'secondary'}>{a.status}</Badge>}
              <p className="text-text-secondary" data-testid="bank-account-number">
                {join([a.accountNumber, a.ifsc, spaced(a.accountType), a.currency])}
              </p>
            </Item>
          ))}
        </Section>
      ),
    statutory:
      profile.statutoryProfile === undefined ? null : (
        <Section key="s" title="Statutory" onAdd={add('statutory')} action={actions.statutory} addLabel={profile.statutoryProfile ? PROFILE_TEXT.edit : PROFILE_TEXT.add} empty={profile.statutoryProfile ? null : 'No statutory profile on file.'}>
          {profile.statutoryProfile && (
            <li>
              <dl className="grid grid-cols-2 gap-x-4 gap-y-1 text-sm sm:grid-cols-4">
                {(
                  [
                    ['Country', profile.statutoryProfile.countryCode], ['Tax ID', profile.statutoryProfile.taxId], ['Tax regime', profile.statutoryProfile.taxRegime],
                    ['PF number', profile.statutoryProfile.pfNumber], ['ESI number', profile.statutoryProfile.esiNumber], ['Aadhaar', profile.statutoryProfile.aadhaarNumber],
                    ['Passport', profile.statutoryProfile.passportNumber], ['PT state', profile.statutoryProfile.ptState],
                  ] as const
                ).map(([label, value]) => (
                  <div key={label}>
                    <dt className="text-xs text-text-muted">{label}</dt>
                    <dd>{value || '—'}</dd>
                  </div>
                ))}
              </dl>
            </li>
          )}
        </Section>
      ),
    skills: (
      <Section key="k" title="Skills" onAdd={add('skill')} empty={profile.skills.length ? null : 'No skills recorded.'} action={actions.skills} addLabel={addLabels.skills}>
        {profile.skills.map((k: EmployeeSkill) => {
          const label = k.skill?.name || 'this skill';
          const facts = join([k.yearsExperience ? `${k.yearsExperience} yrs` : null, k.certifiedAt ? `certified ${k.certifiedAt.slice(0, 10)}` : null]);
          return (
            <Item key={k.id} label={label} onEdit={edit('skill', k)} onDelete={del('skill', k.id, label)}>
              <span className="font-medium">{k.skill?.name ?? '—'}</span> {k.proficiency && <Badge variant="secondary">{k.proficiency}</Badge>}
              <p className="text-text-secondary">{facts || '—'}</p>
            </Item>
          );
        })}
      </Section>
    ),
  };
  return <>{only.map((key) => sections[key])}</>;
}

/** Rights: the employee themself, `hrms.employee.edit` or `hrms.payroll.manage`. */
export const mayEditProfile = (employee: Employee, meId: string | undefined, can: (p: string) => boolean) =>
  Boolean(meId && employee.userId === meId) || can('hrms.employee.edit') || can('hrms.payroll.manage');

/** `EmployeeProfileSections`: loads the profile and shows the eight sections. */
export function EmployeeProfileSections({ employee, editable }: { employee: Employee; editable: boolean }) {
  const profile = q.useEmployeeProfile(employee.id);
  const editing = useProfileEditing(employee.id, profile.data);
  if (profile.isPending) return <ListSkeleton rows={3} />;
  if (profile.error || !profile.data) return <ErrorState message={PROFILE_TEXT.failed} onRetry={() => void profile.refetch()} />;
  return (
    <div className="flex flex-col gap-3">
      <ProfileSectionList profile={profile.data} editable={editable} editing={editing} />
      {editing.dialogs}
    </div>
  );
}
