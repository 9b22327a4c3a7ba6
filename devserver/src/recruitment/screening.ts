/** The AI stand-in's screening: the job's skills looked for in the résumé text. Always marked for human review. */
import type { RecruitRecord } from './records.ts';

export function screen(resumeText: string, job: RecruitRecord | undefined): Record<string, unknown> {
  const text = resumeText.toLowerCase();
  const wanted = [...((job?.requiredSkills as string[] | undefined) ?? []), ...((job?.preferredSkills as string[] | undefined) ?? [])];
  const found = wanted.filter((skill) => text.includes(skill.toLowerCase()));
  const missing = ((job?.requiredSkills as string[] | undefined) ?? []).filter((skill) => !found.includes(skill));
  const matchScore = wanted.length ? Math.round((found.length / wanted.length) * 100) : null;
  return {
    status: 'ai_generated',
    matchScore,
    skillsFound: found,
    missingRequirements: missing,
    summary: wanted.length
      ? `The résumé mentions ${found.length} of the ${wanted.length} skills the job lists.`
      : 'The job lists no skills to compare the résumé with.',
    confidence: text.length > 400 ? 'high' : text.length > 80 ? 'medium' : 'low',
  };
}
