/** The link of a task, which the shell's deep-link routing opens as the project view with both ids. */
export const taskLink = (projectId: string, taskId: string): string => `zentrova-one://project/${projectId}/task/${taskId}`;
