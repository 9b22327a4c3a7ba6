/** Each organisation's recruitment records, with times relative to now: jobs, candidates, sessions, an evaluation and a template. */
import type { Store } from '../core/store.ts';
import type { RecruitFamilyName, RecruitRecord } from './records.ts';

const DAY = 86_400_000;
const HOUR = 3_600_000;

export function seedRecruitment(store: Store): void {
  const nowMs = Date.now();
  const at = (ms: number) => new Date(nowMs + ms).toISOString();
  for (const organisation of store.organisations.list()) {
    const org = organisation.id;
    const tag = org.slice(0, 4);
    const add = (family: RecruitFamilyName, id: string, fields: Record<string, unknown>): RecruitRecord =>
      store.recruitRecords.insert({ createdAt: at(-20 * DAY), ...fields, id: `${id}-${tag}`, organisationId: org, family });
    const owner = store.memberships.find((m) => m.organisationId === org && m.isOwner)?.userId ?? null;
    const job = (id: string, title: string, status: string, extra: Record<string, unknown>) =>
      add('jobs', id, {
        title, slug: `${title.toLowerCase().replace(/[^a-z0-9]+/g, '-')}-${tag}`, status, departmentId: null, departmentName: 'Engineering', location: 'Bengaluru, Karnataka, India',
        workplaceType: 'Hybrid', employmentType: 'Full-time', description: `<p>Join us as ${title}.</p>`, requirements: '<ul><li><p>Three years of experience</p></li></ul>',
        entryLevel: false, minExperienceYears: 3, maxExperienceYears: 8, salaryMin: 1_800_000, salaryMax: 3_200_000, salaryCurrency: 'INR', salaryPeriod: 'annual',
        hideSalary: false, requiredSkills: ['TypeScript', 'React'], preferredSkills: ['GraphQL'], qualifications: [], certifications: [], benefits: ['Health insurance'],
        vacancies: 1, priority: 'medium', closingDate: null, hiringManagerId: owner, recruiterId: owner, ...extra,
      });
    const backend = job('job-backend', 'Senior Backend Engineer', 'open', { requiredSkills: ['Go', 'PostgreSQL'], createdAt: at(-3 * DAY) });
    const people = job('job-people', 'People Partner', 'open', { departmentName: 'Human Resources', location: 'Remote', workplaceType: 'Remote', requiredSkills: ['Communication'] });
    job('job-design', 'Product Designer', 'on_hold', { departmentName: 'Design', location: 'Pune, India', requiredSkills: ['Figma'] });
    job('job-intern', 'Data Intern', 'draft', { departmentName: 'Engineering', employmentType: 'Internship', entryLevel: true, minExperienceYears: null, maxExperienceYears: null });

    const candidate = (id: string, name: string, email: string, status: string, extra: Record<string, unknown> = {}) =>
      add('candidates', id, { name, email, phone: null, location: 'Bengaluru', source: 'LinkedIn', status, resumeFileId: null, resumeFileName: null, ...extra });
    const priya = candidate('cand-priya', 'Priya Raman', 'priya.raman@example.test', 'interview', { resumeText: 'Go and PostgreSQL services for five years.', createdAt: at(-45 * DAY) });
    const arjun = candidate('cand-arjun', 'Arjun Mehta', 'arjun.mehta@example.test', 'applied', { location: 'Pune', source: 'referral', createdAt: at(-2 * DAY) });
    const lena = candidate('cand-lena', 'Lena Fischer', 'lena.fischer@example.test', 'screening', { location: 'Berlin', resumeText: 'Communication and people operations.' });
    const application = (id: string, candidateId: string, jobOpeningId: string, stage: string, extra: Record<string, unknown> = {}) =>
      add('applications', id, { candidateId, jobOpeningId, stage, ...extra });
    application('app-priya', priya.id, backend.id, 'interview', {
      screeningResult: { status: 'reviewed', matchScore: 100, skillsFound: ['Go', 'PostgreSQL'], missingRequirements: [], summary: 'A close match.', confidence: 'medium' },
    });
    application('app-arjun', arjun.id, backend.id, 'applied');
    const lenaApp = application('app-lena', lena.id, people.id, 'screening');
    add('decisions', 'dec-lena', { applicationId: lenaApp.id, decision: 'hold', rationale: 'Waiting for the budget', decidedBy: owner, createdAt: at(-DAY) });

    const today = add('sessions', 'ses-priya', {
      candidateId: priya.id, jobOpeningId: backend.id, interviewType: 'video', scheduledAt: at(3 * HOUR), durationMin: 60, status: 'scheduled',
      result: null, resultNotes: null, participants: owner ? [{ userId: owner }] : [], createdAt: at(-DAY),
    });
    add('evaluations', 'eval-priya', {
      sessionId: today.id, evaluatorId: null, source: 'ai', status: 'ai_generated', technicalScore: 78, communicationScore: 84, problemSolvingScore: 72,
      cultureFitScore: 80, overallScore: 79, recommendation: 'strong_hire', comments: 'Clear answers on storage design.', skillsFound: ['Go'],
      missingRequirements: [], matchScore: 82, aiMetadata: { suggestedFollowUps: ['Ask about on-call load.'] }, createdAt: at(-HOUR),
    });
    add('templates', 'tpl-backend', {
      name: 'Backend screen', description: 'Storage, APIs and on-call', config: { difficulty: 'medium', duration: 45, categories: ['backend', 'systems'] },
      questions: [{ question: 'How would you shard a table of orders?', category: 'systems', sortOrder: 0 }],
    });
  }
}
