/** One line of a message for a dashboard row: code fences, markers and mention markup left out. */
export function plainPreview(text: string | null | undefined): string {
  return (text ?? '')
    .replace(/```[\w+-]*\n?/g, '')
    .replace(/<@[^>]+>/g, '@…')
    .replace(/(\*\*|__|~~|`)/g, '')
    .replace(/\s+/g, ' ')
    .trim();
}
