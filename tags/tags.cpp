// Reader and names from MP3 tags.
