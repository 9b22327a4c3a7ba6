/** The documents "Create from template" offers; bodies are markdown. */
export interface DriveDocumentTemplate {
  id: string;
  name: string;
  description: string;
  body: string;
}

const sections = (title: string, heads: string[]) => `# ${title}\n\n${heads.map((h) => `## ${h}\n- \n`).join('\n')}`;

export const DriveDocumentTemplates: readonly DriveDocumentTemplate[] = [
  {
    id: 'meeting-notes', name: 'Meeting Notes', description: 'Structured notes for team meetings',
    body: '# Meeting Notes\n\n**Date:** \n**Attendees:** \n\n## Agenda\n- \n\n## Notes\n- \n\n## Action Items\n- [ ] \n',
  },
  {
    id: 'project-brief', name: 'Project Brief', description: 'Kickoff document for a new project',
    body: `# Project Brief\n\n## Overview\n\n${['Goals', 'Scope', 'Timeline', 'Stakeholders'].map((h) => `## ${h}\n- \n`).join('\n')}`,
  },
  { id: 'weekly-report', name: 'Weekly Report', description: 'Status update for the week', body: sections('Weekly Report', ['Accomplished', 'In Progress', 'Blockers', 'Next Week']) },
  {
    id: 'decision-log', name: 'Decision Log', description: 'Record decisions and rationale',
    body: '# Decision Log\n\n| Date | Decision | Rationale | Owner |\n| --- | --- | --- | --- |\n|  |  |  |  |\n',
  },
];

/** The new-file name: trimmed, "Untitled" when blank, ".txt" added unless it has an extension. */
export function newFileName(input: string): string {
  const name = input.trim() || 'Untitled';
  return /\.[A-Za-z0-9]+$/.test(name) ? name : `${name}.txt`;
}

/** Template name, a space, today's UTC date, ".md". */
export const templateFileName = (template: DriveDocumentTemplate, now: Date) => `${template.name} ${now.toISOString().slice(0, 10)}.md`;
