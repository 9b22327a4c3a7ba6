import type { HrmsRecord } from '../records.ts';
import { DEFAULT_CHECKLIST } from './onboarding.ts';
import { EXIT_CHECKLIST } from './offboarding.ts';
import { reviewSchedule } from './probation.ts';

type Add = (family: string, fields: Partial<HrmsRecord> & { id: string }) => HrmsRecord;

/**
 * An organisation's onboarding and offboarding: a scheduled candidate, an employee half-way through
 * the default checklist, a completed onboarding, a template, an open exit case and a closed one (whose
 * person is among the alumni), and the newest employee's probation, reviewed by the third member (the manager in the sample data).
 */
export function seedLifecycle(add: Add, org: string, staff: readonly HrmsRecord[], dayOffset: (days: number) => string, at: (ms: number) => string): void {
  const p = org.slice(0, 4);
  const DAY = 86_400_000;
  const checklist = (start: string, done: number, prefix: string) => DEFAULT_CHECKLIST.map((t, i) => ({
    id: `${prefix}-t${i + 1}`, title: t.title, description: null, category: t.category ?? null,
    dueDate: new Date(Date.parse(`${start}T00:00:00Z`) + (t.dueDaysOffset ?? 0) * DAY).toISOString().slice(0, 10),
    status: i < done ? 'completed' : 'pending', completedAt: i < done ? at(-(DEFAULT_CHECKLIST.length - i) * DAY) : null,
  }));
  add('onboarding-templates', {
    id: `onbt-${p}-1`, name: 'Engineering joiner', description: 'Laptop, accounts and a buddy for the first week.', isActive: true,
    tasks: [
      { title: 'Set up laptop', category: 'IT', dueDaysOffset: 0, sortOrder: 0 },
      { title: 'GitHub access', category: 'IT', dueDaysOffset: 1, sortOrder: 1 },
      { title: 'Meet your buddy', category: 'Team', dueDaysOffset: 2, sortOrder: 2 },
    ],
  });
  const newest = staff[staff.length - 1];
  const starts = [dayOffset(5), dayOffset(-3), dayOffset(-30)];
  const instances: Array<Partial<HrmsRecord>> = [
    { status: 'pending', employeeId: null, candidateName: 'Priya Raman', candidateEmail: 'priya.raman@example.test', sourceType: 'interview', tasks: checklist(starts[0]!, 0, `onb-${p}-1`) },
    { status: 'in_progress', employeeId: newest?.id ?? null, sourceType: 'manual', tasks: checklist(starts[1]!, 3, `onb-${p}-2`) },
    { status: 'completed', employeeId: staff[0]?.id ?? null, sourceType: 'manual', completedAt: at(-20 * DAY), tasks: checklist(starts[2]!, DEFAULT_CHECKLIST.length, `onb-${p}-3`) },
  ];
  instances.forEach((fields, i) => add('onboarding', {
    id: `onb-${p}-${i + 1}`, candidateName: null, candidateEmail: null, template: null, templateId: null, completedAt: null, startDate: starts[i], ...fields,
  }));
  const leaving = staff.length > 2 ? staff[2] : undefined;
  const exitTasks = (prefix: string, done: number) => EXIT_CHECKLIST.map((t, i) => ({
    id: `${prefix}-t${i + 1}`, title: t.title, category: t.category, assigneeUserId: null, status: i < done ? 'completed' : 'pending', completedAt: i < done ? at(-DAY) : null,
  }));
  const common = {
    reason: null, noticePeriodDays: 30, noticeWaived: false, noticeBuyout: null, knowledgeTransferToId: null, knowledgeTransferNotes: '', knowledgeTransferAt: null,
    exitInterview: null, exitInterviewAt: null, exitInterviewCompletedAt: null, exitInterviewNotes: null, settlementNotes: null, settlement: null, exitDocuments: [], resignationDate: null,
  };
  add('offboarding', {
    ...common, id: `off-${p}-1`, employeeId: leaving?.id ?? null, type: 'resignation', status: 'in_progress', resignationDate: dayOffset(-10),
    lastWorkingDate: dayOffset(20), tasks: exitTasks(`off-${p}-1`, 2), completedAt: null,
  });
  add('offboarding', {
    ...common, id: `off-${p}-2`, employeeId: null, firstName: 'Former', lastName: 'Colleague', type: 'contract_end', status: 'completed',
    lastWorkingDate: dayOffset(-40), tasks: exitTasks(`off-${p}-2`, EXIT_CHECKLIST.length), completedAt: at(-40 * DAY),
  });
  add('alumni', {
    id: `alum-${p}-1`, employeeId: null, offboardingCaseId: `off-${p}-2`,
    employee: { firstName: 'Former', lastName: 'Colleague', workEmail: null, personalEmail: 'former.colleague@example.test' },
    designationName: 'Support Engineer', departmentName: 'Engineering', joiningDate: dayOffset(-440), exitDate: dayOffset(-40), exitType: 'contract_end',
    exitReason: null, tenureDays: 400, eligibleForRehire: true, notes: null, status: 'active',
  });
  const reviewer = staff.length > 2 ? staff[2] : undefined;
  if (newest && reviewer && newest !== reviewer) {
    const start = dayOffset(-45);
    const id = `prob-${p}-1`;
    const reviews = reviewSchedule(id, start, 90, reviewer.id).map((r, i) => (i === 0 ? { ...r, completedAt: at(-14 * DAY), rating: 4, recommendation: 'On track', comments: null } : r));
    add('probation', { id, employeeId: newest.id, startDate: start, endDate: dayOffset(45), durationDays: 90, extendedEndDate: null, status: 'active', reviews, decision: null });
  }
}
